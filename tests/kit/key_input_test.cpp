// Key input: one stream from the sysop's keyboard and the caller's line, the blocking reads
// with the inactivity warning and time-out, and the flush of pending input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

constexpr std::uint32_t kTicksPerSecond = KitSession::kTicksPerSecond;

void StartRemote(KitSession& s) {
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
}

// Moves the clock on to the start of the next door second, so second counts are exact.
std::uint32_t AlignToSecond(KitSession& s) {
  s.fakes.clock.tick = (s.fakes.clock.tick / kTicksPerSecond + 1) * kTicksPerSecond;
  return s.fakes.clock.tick;
}

// An opener that gives a live fake line whatever port is asked for, so a local session has
// a line the kit could (wrongly) read or purge.
class LiveLineOpener final : public LineOpener {
 public:
  explicit LiveLineOpener(FakeLineState& line) : line_(line) {}
  int DriverProbe(int) override { return 0; }
  std::unique_ptr<LinePort> Open(int, LineBackEnd, std::string&) override {
    return std::make_unique<FakePort>(line_);
  }

 private:
  FakeLineState& line_;
};

// A local session (port 0) whose line is nevertheless live underneath.
struct LocalSessionOverLiveLine {
  KitSession s;
  LiveLineOpener opener{s.fakes.line};
  Platform platform{
      s.clock, s.fakes.waiter,      s.fakes.keyboard, s.fakes.display,    s.fakes.shell,
      opener,  s.fakes.multitasker, s.fakes.end,      s.fakes.termination};
  Door door{platform, s.screen, s.sink};

  LocalSessionOverLiveLine() {
    const DoorText texts = ApplicationDoorText(s.caller);
    door.DoorInit(texts, s.settings, LineBackEnd::Driver);
  }
};

TEST(DoorInkey, LocalKeyWinsAndTheCallersByteWaitsForTheNextCall) {
  KitSession s;
  StartRemote(s);
  EXPECT_EQ(s.door.DoorInkey(), "");
  EXPECT_EQ(s.door.DoorKeyWaiting(), 0);

  s.fakes.line.Type("b");
  EXPECT_EQ(s.door.DoorKeyWaiting(), 1);
  s.fakes.keyboard.Type("a");
  EXPECT_EQ(s.door.DoorKeyWaiting(), -1);
  EXPECT_EQ(s.door.DoorKeyWaiting(), -1) << "asking removes nothing";

  EXPECT_EQ(s.door.DoorInkey(), "a");
  EXPECT_EQ(s.door.DoorInkey(), "b");
  EXPECT_EQ(s.door.DoorInkey(), "");

  s.fakes.keyboard.TypeExtended(72);  // Up
  EXPECT_EQ(s.door.DoorInkey(), std::string("\0\x48", 2));
  s.fakes.line.Type(std::string(1, '\0'));
  EXPECT_EQ(s.door.DoorInkey(), std::string(1, '\0'));
}

TEST(DoorInkey, LocalSessionNeverReadsTheLine) {
  LocalSessionOverLiveLine local;
  local.s.fakes.line.Type("x");
  EXPECT_EQ(local.door.DoorKeyWaiting(), 0);
  EXPECT_EQ(local.door.DoorInkey(), "");
  local.s.fakes.keyboard.Type("k");
  EXPECT_EQ(local.door.DoorInkey(), "k");
  EXPECT_EQ(local.s.fakes.line.incoming.size(), 1u);
}

TEST(DoorGetKey, WaitsThroughConsumedAltKeysAndNeverGivesAnEmptyKey) {
  KitSession s;
  StartRemote(s);
  const std::int32_t start = s.door.StartSecond();
  s.fakes.keyboard.TypeAlt(130);  // Alt-minus: the sysop-key poll takes it
  s.fakes.waiter.onWait = [&] {
    if (s.fakes.waiter.waits == 5) s.fakes.line.Type("q");
  };
  EXPECT_EQ(s.door.DoorGetKey(), "q");
  EXPECT_EQ(s.door.StartSecond(), start - 60);
  EXPECT_EQ(s.fakes.waiter.waits, 5);
}

// What the waits of one DoorWaitKey saw: the tick at which each text first reached the
// caller, and how many ticks passed between the time-out text and the line drop, and with
// the line dropped.
struct IdleRecord {
  KitSession& s;
  std::uint32_t warningTick = 0;
  std::uint32_t timeoutTick = 0;
  int ticksBeforeDrop = 0;
  int ticksDropped = 0;

  explicit IdleRecord(KitSession& session) : s(session) {
    s.fakes.waiter.onWait = [this] { Observe(); };
  }
  bool Sent(TextEntry entry) const {
    return s.fakes.line.sent.find((*s.texts)[entry]) != std::string::npos;
  }
  void Observe() {
    const std::uint32_t tick = s.fakes.clock.tick;
    if (warningTick == 0 && Sent(TextEntry::IdleWarningText)) warningTick = tick;
    if (!Sent(TextEntry::IdleTimeoutText)) return;
    if (timeoutTick == 0) timeoutTick = tick;
    const std::size_t dtr = s.fakes.line.dtrChanges.size();
    if (dtr == 0) ++ticksBeforeDrop;
    if (dtr == 1) ++ticksDropped;
  }
};

TEST(DoorWaitKey, WarnsOnceAfter91SecondsAndHangsUpAfter121) {
  KitSession s;
  StartRemote(s);
  const std::uint32_t start = AlignToSecond(s);
  IdleRecord record(s);

  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorWaitKey(); }), 0);

  EXPECT_EQ(record.warningTick, start + 91 * kTicksPerSecond);
  EXPECT_EQ(record.timeoutTick, start + 121 * kTicksPerSecond);
  EXPECT_EQ(record.ticksBeforeDrop, 54);
  EXPECT_EQ(record.ticksDropped, 55);
  EXPECT_EQ(s.fakes.line.dtrChanges, (std::vector<bool>{false, true}));
  const DoorText& t = *s.texts;
  EXPECT_EQ(s.fakes.line.sent, "\a" + t[TextEntry::IdleWarningText] + "\r\n" +
                                   t[TextEntry::IdleTimeoutText] + "\r\n" + "\x1b[0m");
}

// A door that sleeps until the moment its rules next change something gives the caller the
// same texts at the same ticks as one that looks at every tick, in a handful of wake-ups.
TEST(DoorWaitKey, ASleepingWaitWarnsAndHangsUpAtTheSameTicksInAFewWakeUps) {
  KitSession s;
  StartRemote(s);
  const std::uint32_t start = AlignToSecond(s);
  s.fakes.waiter.sleeps = true;
  IdleRecord record(s);

  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorWaitKey(); }), 0);

  EXPECT_EQ(record.warningTick, start + 91 * kTicksPerSecond);
  EXPECT_EQ(record.timeoutTick, start + 121 * kTicksPerSecond);
  EXPECT_EQ(s.fakes.line.dtrChanges, (std::vector<bool>{false, true}));
  const DoorText& t = *s.texts;
  EXPECT_EQ(s.fakes.line.sent, "\a" + t[TextEntry::IdleWarningText] + "\r\n" +
                                   t[TextEntry::IdleTimeoutText] + "\r\n" + "\x1b[0m");
  // Two minute changes on the status row, the warning, the time-out, its pause, the hang-up.
  EXPECT_LE(s.fakes.waiter.waits, 8);
}

// Every wake-up of an idle door finds something new to show: the minutes on the status row
// (the low-time warning comes with the change to 2 minutes).
TEST(DoorWaitAnyKey, ASleepingDoorWakesForEachChangeOfTheMinutesShown) {
  KitSession s;
  s.caller.MinutesLeft = "5";
  StartRemote(s);
  s.fakes.waiter.sleeps = true;
  std::vector<std::string> shown;
  s.fakes.waiter.onWait = [&] {
    shown.push_back(s.RowFrom(25, 72).substr(0, 3));
    if (shown.size() == 5) s.fakes.line.Type("k");
  };
  std::string key;
  EXPECT_EQ(ExitCodeOf([&] { key = s.door.DoorWaitAnyKey(); }), std::nullopt);
  EXPECT_EQ(key, "k");
  EXPECT_EQ(shown, (std::vector<std::string>{" 5 ", " 4 ", " 3 ", " 2 ", " 1 "}));
  EXPECT_NE(s.fakes.line.sent.find((*s.texts)[TextEntry::LowTimeWarningText]), std::string::npos);
}

TEST(DoorWaitKey, KeyAfterTheWarningEndsTheWaitAndTheNextWaitCountsAfresh) {
  KitSession s;
  StartRemote(s);
  const std::uint32_t start = AlignToSecond(s);
  IdleRecord record(s);
  s.fakes.waiter.onWait = [&] {
    record.Observe();
    if (record.warningTick == s.fakes.clock.tick) s.fakes.line.Type("k");
  };
  EXPECT_EQ(s.door.DoorWaitKey(), 1);
  EXPECT_EQ(record.warningTick, start + 91 * kTicksPerSecond);
  EXPECT_EQ(s.door.DoorInkey(), "k");

  const std::uint32_t restart = AlignToSecond(s);
  s.fakes.line.sent.clear();
  record.warningTick = 0;
  EXPECT_EQ(s.door.DoorWaitKey(), 1);
  EXPECT_EQ(record.warningTick, restart + 91 * kTicksPerSecond);
  EXPECT_EQ(s.fakes.line.sent, "\a" + (*s.texts)[TextEntry::IdleWarningText] + "\r\n");
}

TEST(DoorWaitKey, IdleTimeIsMeasuredAcrossMidnight) {
  // Looking at every tick, and sleeping to each moment something can change (midnight among
  // them, where the day's last, short second ends).
  for (const bool sleeps : {false, true}) {
    KitSession s;
    // 50 door seconds before the tick count restarts.
    s.fakes.clock.tick = 87341 * kTicksPerSecond;
    StartRemote(s);
    s.fakes.waiter.sleeps = sleeps;
    IdleRecord record(s);
    s.fakes.waiter.onWait = [&] {
      record.Observe();
      if (record.warningTick != 0) s.fakes.line.Type("k");
    };
    EXPECT_EQ(s.door.DoorWaitKey(), 1);
    // Door second 41 after midnight: 50 + 41 seconds of waiting.
    EXPECT_EQ(record.warningTick, 41 * kTicksPerSecond) << (sleeps ? "sleeping" : "every tick");
  }
}

TEST(DoorWaitKey, AClockSetBackALittleIsNoDayOfIdleness) {
  KitSession s;
  StartRemote(s);
  AlignToSecond(s);
  s.fakes.waiter.onWait = [&] {
    const long waits = s.fakes.waiter.waits;
    // Two seconds into the wait the wall clock is set back five seconds, to before the wait
    // began; a minute later the caller types.
    if (waits == 2 * static_cast<long>(kTicksPerSecond)) s.fakes.clock.tick -= 5 * kTicksPerSecond;
    if (waits == 70 * static_cast<long>(kTicksPerSecond)) s.fakes.line.Type("k");
  };
  EXPECT_EQ(s.door.DoorWaitKey(), 1);
  EXPECT_EQ(s.fakes.line.sent, "") << "no warning, no time-out";
  EXPECT_TRUE(s.fakes.line.dtrChanges.empty());
}

TEST(DoorWaitAnyKey, WaitsWithoutAnInactivityLimit) {
  KitSession s;
  StartRemote(s);
  s.fakes.waiter.onWait = [&] {
    if (s.fakes.waiter.waits == 200 * static_cast<long>(kTicksPerSecond)) s.fakes.line.Type("z");
  };
  EXPECT_EQ(s.door.DoorWaitAnyKey(), "z");
  EXPECT_EQ(s.fakes.line.sent, "");
}

TEST(DoorFlushInput, PurgesTheLineOfARemoteSessionAndAlwaysDrainsTheKeyboard) {
  struct Case {
    const char* name;
    const char* comPort;
    LineBackEnd backEnd;
    bool driver;
  };
  for (const Case c : {Case{"driver", "2", LineBackEnd::Driver, true},
                       Case{"serial device", "1", LineBackEnd::SerialDevice, false}}) {
    SCOPED_TRACE(c.name);
    KitSession s;
    s.caller.ComPort = c.comPort;
    s.backEnd = c.backEnd;
    s.fakes.lines.driverPresent = c.driver;
    ASSERT_EQ(s.Start(), std::nullopt);
    s.fakes.line.Type("abc");
    s.fakes.keyboard.Type("xy");
    s.fakes.keyboard.TypeAlt(45);
    s.door.DoorFlushInput();
    EXPECT_EQ(s.fakes.line.purges, 1);
    EXPECT_TRUE(s.fakes.line.incoming.empty());
    EXPECT_TRUE(s.fakes.keyboard.keys.empty());
  }

  LocalSessionOverLiveLine local;
  local.s.fakes.line.Type("abc");
  local.s.fakes.keyboard.Type("xy");
  local.s.fakes.keyboard.TypeAlt(45);  // drained, not acted on: no exit
  local.door.DoorFlushInput();
  EXPECT_EQ(local.s.fakes.line.purges, 0);
  EXPECT_EQ(local.s.fakes.line.incoming.size(), 3u);
  EXPECT_TRUE(local.s.fakes.keyboard.keys.empty());
}

}  // namespace
}  // namespace pollwright::testing
