// The sysop's Alt keys, the hang-up, the carrier watch (and a stop request from the system,
// which counts as a lost carrier) and the sysop's shell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// Queues Alt keys, drops the carrier or requests a stop, then checks the line, the status row, the
// start second and the exit code. A door that ends throws, and ExitCodeOf turns that into a value,
// so nullopt means the session went on. StatusWatch occupies the waiter's hook to count the ticks
// a message stays on row 25; a test that must act during a wait uses its `alsoOnWait`, since
// replacing `onWait` would lose the count. Settings and caller fields are changed before the
// start, because that is when the door receives them.
constexpr int kAltR = 19, kAltX = 45, kAltH = 35, kAltJ = 36, kAltMinus = 130, kAltEquals = 131;

void StartRemote(KitSession& s) {
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  // ASSERT leaves just this helper when it fails; the test that called it carries on.
  ASSERT_EQ(s.Start(), std::nullopt);
}

// Row 25 as a status message leaves it: `text` centred on a blank row.
std::string StatusRow(std::string_view text) {
  std::string row(80, ' ');
  // The further 1 turns a column into an index: 14 characters start at column 33, index 32. The
  // text may have at most 78 characters, as with 79 the unsigned subtraction would wrap.
  row.replace((80 - text.size()) / 2 - 1, text.size(), text);
  return row;
}

// Counts the ticks waited while row 25 shows `text`.
struct StatusWatch {
  KitSession& s;
  std::string row;
  int ticksShown = 0;
  std::function<void()> alsoOnWait;

  // The hook keeps `this`, so the watch has to stay where it was built, not be copied elsewhere,
  // for as long as the door waits.
  StatusWatch(KitSession& session, std::string_view text) : s(session), row(StatusRow(text)) {
    s.fakes.waiter.onWait = [this] {
      // The row is compared before `alsoOnWait` runs, so the count describes the screen as the
      // door left it.
      if (s.screen.RowText(25) == row) ++ticksShown;
      if (alsoOnWait) alsoOnWait();
    };
  }
};

TEST(SysopKeys, ExitKeysEndTheSessionOnlyWhenSwitchedOn) {
  struct Case {
    int scanCode;
    std::int16_t exitKeys;
    bool ends;
  };
  for (const Case c :
       {Case{kAltX, 1, true}, Case{kAltR, 1, true}, Case{kAltX, 0, false}, Case{kAltR, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "scan " << c.scanCode << " switch " << c.exitKeys);
    KitSession s;
    s.settings[SettingEntry::SysopExitKeys] = c.exitKeys;
    StartRemote(s);
    s.fakes.keyboard.TypeAlt(c.scanCode);
    const std::optional<int> ended = ExitCodeOf([&] { s.door.DoorSysopKeys(); });
    EXPECT_EQ(ended, c.ends ? std::optional<int>(0) : std::nullopt);
    // The key is taken from the keyboard even when the switch is off, so it cannot turn up later
    // as input.
    EXPECT_TRUE(s.fakes.keyboard.keys.empty());
    EXPECT_TRUE(s.fakes.line.dtrChanges.empty()) << "an exit key does not hang up";
    EXPECT_EQ(s.fakes.waiter.waits, 0);
  }
}

TEST(SysopKeys, AltHDropsTheLineFor55TicksThenEnds) {
  KitSession s;
  StartRemote(s);
  StatusWatch watch(s, " Hanging Up...");
  int ticksDropped = 0;
  // One recorded change means the line is down and not yet raised again, so this counts the length
  // of the drop itself.
  watch.alsoOnWait = [&] { ticksDropped += s.fakes.line.dtrChanges.size() == 1 ? 1 : 0; };
  s.fakes.keyboard.TypeAlt(kAltH);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), 0);
  EXPECT_EQ(s.fakes.line.dtrChanges, (std::vector<bool>{false, true}));
  EXPECT_EQ(ticksDropped, 55);
  EXPECT_EQ(watch.ticksShown, 55);
  // By the end the return message has replaced the hang-up message, which is why the latter is
  // counted during the waits.
  EXPECT_EQ(s.screen.RowText(25), StatusRow("  Returning to BBS..."));
}

TEST(SysopKeys, AltHInALocalSessionShowsTheMessageWithoutAPause) {
  KitSession s;
  ASSERT_EQ(s.Start(), std::nullopt);
  std::string rowAtExit;
  // Set after Start(), so the first byte seen here belongs to the exit. Row 25 is copied at that
  // moment, before a later message can replace the one under test.
  s.sink.onPut = [&](std::uint8_t) {
    if (rowAtExit.empty()) rowAtExit = s.screen.RowText(25);
  };
  s.fakes.keyboard.TypeAlt(kAltH);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), 0);
  EXPECT_EQ(rowAtExit, StatusRow(" Hanging Up..."));
  EXPECT_EQ(s.fakes.waiter.waits, 0);
}

TEST(SysopKeys, TimeKeysMoveTheStartByAMinuteOnlyWhenSwitchedOn) {
  struct Case {
    std::int16_t timeKeys;
    std::int16_t timeCounting;
    std::int32_t shift;  // of StartSecond after Alt-minus three times
  };
  // Three presses move the start back by 3 * 60 = 180 seconds, which makes 30 minutes 27. A switch
  // value of 2 counts as off, and without time counting there is nothing to move.
  for (const Case c : {Case{1, 1, -180}, Case{0, 1, 0}, Case{1, 0, 0}, Case{2, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "keys " << c.timeKeys << " counting " << c.timeCounting);
    KitSession s;
    s.settings[SettingEntry::SysopTimeKeys] = c.timeKeys;
    s.settings[SettingEntry::TimeCounting] = c.timeCounting;
    StartRemote(s);
    const std::int32_t start = s.door.StartSecond();
    for (int i = 0; i < 3; ++i) {
      s.fakes.keyboard.TypeAlt(kAltMinus);
      s.door.DoorSysopKeys();
    }
    EXPECT_EQ(s.door.StartSecond() - start, c.shift);
    // The minutes field is checked just where time is counted.
    if (c.timeCounting != 1) continue;
    s.door.DoorPoll(0);
    EXPECT_EQ(s.RowFrom(25, 72), c.shift == 0 ? " 30 min. " : " 27 min. ");
  }
}

TEST(SysopKeys, AltEqualsGivesAMinuteAndTheLowTimeWarningMayComeAgain) {
  KitSession s;
  s.caller.MinutesLeft = "2";  // warned at the start: 119 seconds left
  StartRemote(s);
  const std::string warning = (*s.texts)[TextEntry::LowTimeWarningText];
  const std::int32_t start = s.door.StartSecond();
  s.fakes.keyboard.TypeAlt(kAltEquals);
  s.door.DoorSysopKeys();
  EXPECT_EQ(s.door.StartSecond(), start + 60);

  s.door.DoorPoll(0);  // 179 seconds left
  // The warning given at the start is no longer in the record, because Start() clears it; a hit
  // here would be a new one.
  EXPECT_EQ(s.fakes.line.sent.find(warning), std::string::npos);
  // 179 - 60 = 119 seconds, the same value that was warned about at the start. A second warning
  // appears only if the added minute made the door ready to warn again.
  s.AdvanceSeconds(60);  // 119 seconds left
  s.door.DoorPoll(0);
  EXPECT_NE(s.fakes.line.sent.find(warning), std::string::npos);
}

TEST(SysopKeys, OtherKeysTypedWithAltAreDiscarded) {
  KitSession s;
  StartRemote(s);
  const std::int32_t start = s.door.StartSecond();
  // Two forms of Alt key are queued, a character with the Alt flag and a bare scan code, and the
  // two calls below take them.
  s.fakes.keyboard.keys.push_back({"a", true});
  s.fakes.keyboard.TypeAlt(30);  // Alt-A
  s.door.DoorSysopKeys();
  s.door.DoorSysopKeys();
  EXPECT_TRUE(s.fakes.keyboard.keys.empty());
  // Nothing may be left over for the ordinary key input either.
  EXPECT_EQ(s.door.DoorInkey(), "");
  EXPECT_EQ(s.door.StartSecond(), start);
  EXPECT_EQ(s.fakes.line.sent, "");
}

// Every wait of the door notices a lost carrier within a poll, shows the message for 18
// ticks and ends with exit code 0, without dropping the line.
TEST(CarrierLoss, EveryWaitEndsTheCallWithTheNoCarrierMessage) {
  struct Case {
    const char* name;
    std::function<void(KitSession&)> wait;
  };
  const Case cases[] = {
      {"key wait", [](KitSession& s) { s.door.DoorWaitKey(); }},
      {"get key", [](KitSession& s) { s.door.DoorGetKey(); }},
      {"any key", [](KitSession& s) { s.door.DoorWaitAnyKey(); }},
      {"line editor", [](KitSession& s) { s.door.DoorInput("? ", "", 10); }},
      {"chat", [](KitSession& s) { s.door.DoorChat(); }},
      {"after the shell",
       [](KitSession& s) {
         // The carrier goes while the shell is running, so the door can notice it only after the
         // return.
         s.fakes.shell.onRun = [&s] { s.fakes.line.carrierLost = true; };
         s.fakes.keyboard.TypeAlt(kAltJ);
         s.door.DoorGetKey();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitSession s;
    StartRemote(s);
    StatusWatch watch(s, "No Carrier, Communication Lost.");
    watch.alsoOnWait = [&] {
      // Waiting until the third wait makes sure the door is already inside the routine under test
      // when the carrier drops.
      if (s.fakes.waiter.waits == 3) s.fakes.line.carrierLost = true;
    };
    EXPECT_EQ(ExitCodeOf([&] { c.wait(s); }), 0);
    EXPECT_EQ(watch.ticksShown, 18);
    EXPECT_TRUE(s.fakes.line.dtrChanges.empty());
  }
}

TEST(CarrierLoss, NotWatchedWhenCarrierWatchIsOff) {
  KitSession s;
  s.settings[SettingEntry::CarrierWatch] = 0;
  StartRemote(s);
  s.fakes.line.carrierLost = true;
  s.fakes.keyboard.Type("a");
  // The key still arrives although the carrier is gone, and nullopt confirms that the door did not
  // end.
  EXPECT_EQ(ExitCodeOf([&] { EXPECT_EQ(s.door.DoorInkey(), "a"); }), std::nullopt);
}

TEST(CarrierLoss, StopRequestFromTheSystemCountsAsALostCarrier) {
  struct Case {
    const char* name;
    const char* comPort;
    std::int16_t carrierWatch;
  };
  // Neither case could end through the carrier itself: a local session has no line, and in the
  // other the watch is off. Only the stop request can bring up the message.
  for (const Case c : {Case{"local session", "0", 1}, Case{"carrier watch off", "2", 0}}) {
    SCOPED_TRACE(c.name);
    KitSession s;
    s.caller.ComPort = c.comPort;
    s.fakes.lines.driverPresent = true;
    s.settings[SettingEntry::CarrierWatch] = c.carrierWatch;
    ASSERT_EQ(s.Start(), std::nullopt);
    StatusWatch watch(s, "No Carrier, Communication Lost.");
    s.fakes.termination.requested = true;
    EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), 0);
    EXPECT_EQ(watch.ticksShown, 18);
  }
}

TEST(CarrierLoss, HangUpKeyInTheSamePollGoesFirst) {
  KitSession s;
  StartRemote(s);
  StatusWatch watch(s, "No Carrier, Communication Lost.");
  // Both reasons to end are pending before the single call. The DTR changes show that the hang-up
  // ran, and the zero count that the carrier message never stood during a wait.
  s.fakes.line.carrierLost = true;
  s.fakes.keyboard.TypeAlt(kAltH);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), 0);
  EXPECT_EQ(s.fakes.line.dtrChanges, (std::vector<bool>{false, true}));
  EXPECT_EQ(watch.ticksShown, 0);
}

TEST(SysopShell, RunsOnceBetweenTheTwoNoticesWithTheConsoleHandedOver) {
  KitSession s;
  StartRemote(s);
  const DoorText& t = *s.texts;
  const std::string notice = "\r\n" + t[TextEntry::ShellNoticeText] + "\r\n";
  // These checks run inside the fake shell, because the state between handing the console over and
  // taking it back is gone when DoorSysopKeys() returns.
  s.fakes.shell.onRun = [&] {
    EXPECT_EQ(s.fakes.line.sent, notice);
    EXPECT_EQ(s.fakes.display.suspends, 1);
    EXPECT_EQ(s.fakes.display.resumes, 0);
    // The cleared screen with the instructions must have been presented before the console is
    // given away.
    EXPECT_GT(s.fakes.display.presents, 0);
    EXPECT_EQ(s.screen.RowText(1), std::string(80, ' '));
    EXPECT_EQ(s.screen.RowText(2).substr(0, 25), "Sysop DOS Shell Function:");
    EXPECT_EQ(s.screen.RowText(4).substr(0, 27), "Type EXIT to return to door");
    EXPECT_EQ(s.screen.RowText(25), std::string(80, ' '));
    EXPECT_EQ(s.screen.VisibleRow(), 5);
    EXPECT_EQ(s.screen.VisibleColumn(), 1);
    // While the shell runs, sysop keys wait: an exit key stays in the keyboard.
    s.fakes.keyboard.TypeAlt(kAltX);
    EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), std::nullopt);
    EXPECT_EQ(s.fakes.keyboard.keys.size(), 1u);
    s.AdvanceSeconds(300);  // the caller's time keeps running
  };
  s.fakes.keyboard.TypeAlt(kAltJ);
  s.door.DoorSysopKeys();

  // Also proves that the checks in the hook were carried out; they would be skipped silently if
  // the shell never ran.
  EXPECT_EQ(s.fakes.shell.runs, 1);
  EXPECT_EQ(s.fakes.display.resumes, 1);
  EXPECT_EQ(s.fakes.line.sent, notice + "\r\n" + t[TextEntry::ShellReturnText] + "\r\n\r\n");
  EXPECT_EQ(s.RowFrom(25, 2).substr(0, 8), "Jane Doe");
  // The 300 seconds spent in the shell are charged to the caller: 30 - 5 = 25 minutes.
  EXPECT_EQ(s.RowFrom(25, 72), " 25 min. ");
  // Back from the shell the sysop keys work again.
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), 0);
}

// Where the platform does not allow the shell, Alt-J only says so on the status row: the
// caller is told nothing, the console is not handed over and the session goes on.
TEST(SysopShell, RefusedWhereNotAllowedWithTheReasonOnTheStatusRow) {
  KitSession s;
  StartRemote(s);
  s.fakes.shell.refusal = "Shell not available here";
  // Compared afterwards to show that a refusal sends the caller not even the shell notice.
  const std::string sentBefore = s.fakes.line.sent;
  s.fakes.keyboard.TypeAlt(kAltJ);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorSysopKeys(); }), std::nullopt);
  EXPECT_EQ(s.fakes.shell.runs, 0);
  EXPECT_EQ(s.fakes.display.suspends, 0);
  EXPECT_EQ(s.fakes.line.sent, sentBefore);
  EXPECT_NE(s.screen.RowText(25).find("Shell not available here"), std::string::npos)
      << s.screen.RowText(25);
}

}  // namespace
}  // namespace pollwright::testing
