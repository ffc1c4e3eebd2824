// The time limit: the minutes field, the low-time warning, midnight, paused counting and the
// end of a call whose time is used up.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

constexpr std::string_view kBell = "\a";

int Count(const std::string& haystack, std::string_view needle) {
  int n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

// A caller on a driver-carried line, so the bells and warnings the caller hears can be seen.
KitSession& Remote(KitSession& s) {
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  return s;
}

TEST(DoorPoll, MinutesFieldCountsDownAndTheLowTimeWarningComesOnce) {
  KitSession s;
  Remote(s);
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 30 min. ");  // 1799 seconds left

  s.AdvanceSeconds(1799 - 120);  // 120 seconds left: no warning yet
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 3 min.  ");  // the cell after the shorter field is left
  EXPECT_EQ(s.fakes.line.sent, "");

  s.AdvanceSeconds(1);  // 119 seconds left
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72).substr(0, 8), " 2 min. ");
  const std::string warning =
      "\r\n" + s.texts->entries[static_cast<int>(TextEntry::LowTimeWarningText)] + "\r\n";
  EXPECT_EQ(s.fakes.line.sent, std::string(kBell) + warning);
  EXPECT_EQ(s.sink.bytes, warning);  // the bell is the caller's alone

  s.AdvanceSeconds(30);
  s.door.DoorPoll(0);
  s.door.DoorPrint("x");
  EXPECT_EQ(Count(s.fakes.line.sent, kBell), 1);
  EXPECT_EQ(Count(s.fakes.line.sent, "Less than 2 minutes"), 1);
}

TEST(DoorPoll, CountsAcrossMidnight) {
  // Set up at tick 1,572,000 (second 87333) and checked at tick 500 after midnight (second
  // 27): 86 seconds used. With a 2-minute limit and a warning threshold of 35 seconds the
  // warning comes exactly when more than 85 seconds were used; with 34, when more than 86.
  struct Case {
    std::int16_t lowTimeSeconds;
    bool warned;
  };
  for (const Case& c : {Case{35, true}, Case{34, false}}) {
    KitSession s;
    Remote(s);
    s.caller.MinutesLeft = "2";
    s.settings[SettingEntry::LowTimeSeconds] = c.lowTimeSeconds;
    s.fakes.clock.tick = 1572000;
    ASSERT_EQ(s.Start(), std::nullopt);
    EXPECT_EQ(s.door.StartSecond(), 87332);
    s.fakes.clock.tick = 500;
    EXPECT_EQ(ExitCodeOf([&] { s.door.DoorPoll(0); }), std::nullopt);
    EXPECT_EQ(s.RowFrom(25, 72).substr(0, 8), " 1 min. ");
    EXPECT_EQ(Count(s.fakes.line.sent, kBell), c.warned ? 1 : 0) << c.lowTimeSeconds;
  }
}

TEST(DoorPoll, MinutesGivenByTheSysopAddToTheTimeLeft) {
  // Right after the start the set-up second lies just behind the present; a minute given
  // moves it past the present, which is more time for the caller, not a midnight.
  KitSession s;
  ASSERT_EQ(s.Start(), std::nullopt);
  s.fakes.keyboard.TypeAlt(131);  // Alt and the equals key
  EXPECT_EQ(ExitCodeOf([&] {
              s.door.DoorSysopKeys();
              s.door.DoorPoll(0);
            }),
            std::nullopt);
  EXPECT_EQ(s.RowFrom(25, 72), " 31 min. ");
}

// The check after every print mostly runs within one tick; what the sysop's keys change, and
// a minutes row written over, still show at the next check of the same tick.
TEST(DoorPoll, ChecksWithinOneTickSeeTheSysopsKeysAndAnOverwrittenRow) {
  KitSession s;
  Remote(s).caller.MinutesLeft = "3";
  ASSERT_EQ(s.Start(), std::nullopt);
  const std::string warning = (*s.texts)[TextEntry::LowTimeWarningText];
  s.door.DoorPoll(0);  // the clock stands still from here on
  ASSERT_EQ(s.RowFrom(25, 72), " 3 min.  ");
  s.fakes.keyboard.TypeAlt(130);  // Alt and the minus key: 119 seconds left
  s.door.DoorSysopKeys();
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 2 min.  ");
  EXPECT_EQ(Count(s.fakes.line.sent, warning), 1);
  s.fakes.keyboard.TypeAlt(131);  // Alt and the equals key: 179 seconds, the warning may come again
  s.door.DoorSysopKeys();
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 3 min.  ");
  s.fakes.keyboard.TypeAlt(130);
  s.door.DoorSysopKeys();
  s.door.DoorPoll(0);
  EXPECT_EQ(Count(s.fakes.line.sent, warning), 2);
  s.screen.WriteCells(25, 72, "XXXXXXXX", 7);
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 2 min.  ");
}

TEST(DoorPoll, PausedCountingShowsPausedTextButStillEndsTheCall) {
  KitSession s;
  s.settings[SettingEntry::TimeCounting] = 0;
  s.caller.MinutesLeft = "1";
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " Paused  ");
  s.AdvanceSeconds(58);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorPoll(0); }), std::nullopt);
  s.AdvanceSeconds(1);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorPoll(0); }), 0);
  EXPECT_NE(s.sink.bytes.find("Time Limit Exceeded"), std::string::npos);
}

TEST(DoorPoll, AFieldOfTenCellsIsCutAtColumn80) {
  KitSession s;
  s.caller.MinutesLeft = "120";
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorPoll(0);
  EXPECT_EQ(s.RowFrom(25, 72), " 120 min.");
}

TEST(DoorPoll, NothingOfTheStatusAreaIsDrawnWhenItIsOff) {
  KitSession s;
  s.settings[SettingEntry::StatusLineOn] = 0;
  ASSERT_EQ(s.Start(), std::nullopt);
  s.screen.WriteCells(25, 1, std::string(80, 'X'), 7);
  s.door.DoorPoll(0);
  s.door.DoorPoll(1);
  EXPECT_EQ(s.screen.RowText(25), std::string(80, 'X'));
}

TEST(DoorTimeOut, MarksTheTitleRowWarnsHangsUpAndExitsWithZero) {
  KitSession s;
  Remote(s);
  s.caller.MinutesLeft = "1";
  ASSERT_EQ(s.Start(), std::nullopt);
  s.fakes.line.sent.clear();
  s.AdvanceSeconds(58);  // 1 second left: the low-time warning has been given
  s.door.DoorPoll(0);
  s.fakes.line.sent.clear();
  s.sink.bytes.clear();
  const long waitsBefore = s.fakes.waiter.waits;

  s.AdvanceSeconds(1);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorPoll(0); }), 0);
  EXPECT_EQ(s.RowFrom(24, 70).substr(0, 10), "Exceeded  ");
  EXPECT_EQ(s.screen.At(24, 70).attribute, 27);
  const std::string& exceeded = s.texts->entries[static_cast<int>(TextEntry::TimeExceededText)];
  EXPECT_EQ(s.fakes.line.sent, std::string(kBell) + exceeded + "\x1b[0m");
  EXPECT_EQ(s.sink.bytes, exceeded + "\x1b[0m");
  EXPECT_EQ(s.fakes.line.dtrChanges, (std::vector<bool>{false, true}));
  EXPECT_GE(s.fakes.waiter.waits - waitsBefore, 55);  // the line is held down 55 ticks
  EXPECT_TRUE(s.fakes.line.closed);
  EXPECT_EQ(s.screen.RowText(25).substr(28, 21), "  Returning to BBS...");
}

// Each byte is a print of its own: a time check that has something to do acts right after the
// byte it follows, not after the whole text.
TEST(DoorPrintEach, ATimeCheckThatIsDueActsAfterTheFirstByte) {
  KitSession s;
  Remote(s);
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorPrintEach("abc");  // within the tick of the start's check: nothing to do
  EXPECT_EQ(s.fakes.line.sent, "abc");
  EXPECT_EQ(s.sink.bytes, "abc");

  s.fakes.line.sent.clear();
  s.sink.bytes.clear();
  s.AdvanceSeconds(1799 - 119);  // 119 seconds left: the low-time warning is due
  s.door.DoorPrintEach("abc");
  const std::string warning =
      "\r\n" + s.texts->entries[static_cast<int>(TextEntry::LowTimeWarningText)] + "\r\n";
  EXPECT_EQ(s.fakes.line.sent, "a" + std::string(kBell) + warning + "bc");
  EXPECT_EQ(s.sink.bytes, "a" + warning + "bc");
  EXPECT_EQ(s.RowFrom(25, 72).substr(0, 8), " 2 min. ");
}

// A cursor move and the print after it are two prints: one that is due acts between them, as
// it would after DoorGotoXY alone; the bytes are those of the two calls either way.
TEST(DoorPrintLineAt, ATimeCheckThatIsDueActsAfterTheCursorMove) {
  KitSession s;
  Remote(s);
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorPrintLineAt(5, 10, "abc");  // within the tick of the start's check: nothing to do
  s.door.DoorPrintEachAt(6, 10, "de");
  EXPECT_EQ(s.fakes.line.sent, "\x1b[5;10Habc\r\n\x1b[6;10Hde");
  EXPECT_EQ(s.sink.bytes, s.fakes.line.sent);

  const std::string warning =
      "\r\n" + s.texts->entries[static_cast<int>(TextEntry::LowTimeWarningText)] + "\r\n";
  for (const bool line : {true, false}) {
    SCOPED_TRACE(line ? "DoorPrintLineAt" : "DoorPrintEachAt");
    KitSession t;
    Remote(t);
    ASSERT_EQ(t.Start(), std::nullopt);
    t.fakes.line.sent.clear();
    t.sink.bytes.clear();
    t.AdvanceSeconds(1799 - 119);  // 119 seconds left: the low-time warning is due
    if (line) {
      t.door.DoorPrintLineAt(5, 10, "abc");
    } else {
      t.door.DoorPrintEachAt(5, 10, "abc");
    }
    const std::string after = line ? "abc\r\n" : "abc";
    EXPECT_EQ(t.fakes.line.sent, "\x1b[5;10H" + std::string(kBell) + warning + after);
    EXPECT_EQ(t.sink.bytes, "\x1b[5;10H" + warning + after);
    EXPECT_EQ(t.RowFrom(25, 72).substr(0, 8), " 2 min. ");
  }
}

TEST(DoorPrintEach, TheTimeOutEndsTheCallAfterTheByteItFollows) {
  KitSession s;
  Remote(s);
  s.caller.MinutesLeft = "1";
  ASSERT_EQ(s.Start(), std::nullopt);
  s.AdvanceSeconds(58);  // 1 second left: the low-time warning has been given
  s.door.DoorPoll(0);
  s.fakes.line.sent.clear();

  s.AdvanceSeconds(1);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorPrintEach("abc"); }), 0);
  const std::string& exceeded = s.texts->entries[static_cast<int>(TextEntry::TimeExceededText)];
  EXPECT_EQ(s.fakes.line.sent, "a" + std::string(kBell) + exceeded + "\x1b[0m");
}

TEST(DoorTimeOut, MinutesLeftWithoutDigitsEndsTheCallAtTheFirstCheck) {
  for (const std::string minutes : {"", "none", "-"}) {
    KitSession s;
    s.caller.MinutesLeft = minutes;
    EXPECT_EQ(s.Start(true), 0) << '"' << minutes << '"';
    EXPECT_EQ(s.door.TimeLimit(), 0);
    EXPECT_NE(s.sink.bytes.find("Time Limit Exceeded"), std::string::npos);
  }
}

TEST(DoorTimeSetup, HugeMinuteCountsDoNotWrapToANegativeLimit) {
  KitSession s;
  s.caller.MinutesLeft = "99999999";
  ASSERT_EQ(s.Start(), std::nullopt);
  EXPECT_GT(s.door.TimeLimit(), 0);
}

}  // namespace
}  // namespace pollwright::testing
