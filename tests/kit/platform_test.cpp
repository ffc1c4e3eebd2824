// The Linux devices the kit's clock, waits, signals, shell and program end come from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include "doorkit/platform/poll_input_waiter.h"
#include "doorkit/platform/posix_command_shell.h"
#include "doorkit/platform/process_end.h"
#include "doorkit/platform/signal_termination_flag.h"
#include "doorkit/platform/wall_clock_ticks.h"
#include "fake_platform.h"
#include "support/pseudo_terminal.h"
#include "support/wait_until.h"

namespace pollwright {
namespace {

// The tick count of the present moment, computed from the wall clock independently.
std::uint32_t ExpectedTicksNow() {
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const long long ms = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000LL +
                       now.tv_nsec / 1000000;
  return static_cast<std::uint32_t>(ms * 1193182LL / 65536000LL);
}

// One reading of `clock` between two exact ones, checked to lie between them; nothing when
// midnight passed meanwhile and the reading says nothing.
std::optional<std::uint32_t> CheckedReading(WallClockTicks& clock) {
  const std::uint32_t before = ExpectedTicksNow();
  const std::uint32_t ticks = clock.ReadTickCount();
  const std::uint32_t after = ExpectedTicksNow();
  if (after < before) return std::nullopt;
  EXPECT_GE(ticks, before);
  EXPECT_LE(ticks, after);
  return ticks;
}

TEST(WallClockTicks, IsTheLocalTimeOfDayInTimerTicks) {
  WallClockTicks clock;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (CheckedReading(clock)) return;
  }
}

// Most readings come from a glance at the coarse clock; across several tick changes every one
// must still be the count the exact time of day gives.
TEST(WallClockTicks, ReadingsBetweenTheChangesAreNeverStale) {
  WallClockTicks clock;
  int changes = 0;
  std::uint32_t last = clock.ReadTickCount();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (changes < 5 && std::chrono::steady_clock::now() < end && !HasFailure()) {
    const std::optional<std::uint32_t> ticks = CheckedReading(clock);
    if (!ticks) continue;
    if (*ticks != last) ++changes;
    last = *ticks;
  }
  EXPECT_EQ(changes, 5);
}

TEST(WallClockTicks, ConversionFromTheTimeOfDay) {
  EXPECT_EQ(TicksAt(0), 0u);
  EXPECT_EQ(TicksAt(999), 0u);                       // within the first millisecond
  EXPECT_EQ(TicksAt(1000LL * 1000), 18u);            // one second: 18.2 ticks
  EXPECT_EQ(TicksAt(3600LL * 1000 * 1000), 65543u);  // one hour
  EXPECT_EQ(TicksAt(86399999LL * 1000), 1573039u);   // the last millisecond of the day
  EXPECT_EQ(TicksAt(86400000LL * 1000), 1573039u);   // a leap second stays in the day
  for (const std::uint32_t tick : {1u, 18u, 65543u, 786520u, 1573039u}) {
    EXPECT_EQ(TicksAt(TickStart(tick)), tick);
    EXPECT_EQ(TicksAt(TickStart(tick) - 1000), tick - 1);
  }
}

TEST(WallClockTicks, MicrosecondsOfDayFollowLocalTime) {
  const char* oldZone = std::getenv("TZ");
  const std::string saved = oldZone ? oldZone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(MicrosecondsOfDay(std::timespec{5 * 86400 + 3661, 500000000}), 3661500000LL);
  setenv("TZ", "UTC-2", 1);  // two hours east of UTC
  tzset();
  EXPECT_EQ(MicrosecondsOfDay(std::timespec{5 * 86400 + 3661, 0}), (3661LL + 7200) * 1000000);
  // The cheap reading converts once a minute; across a summer-time change and midnight it
  // must still agree with the full conversion at every moment.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const std::time_t summerTimeStarts = 1774746000;  // 2026-03-29 01:00 UTC
  const std::time_t midnight = 1774738800;          // 2026-03-29 00:00 local
  for (const std::time_t around : {summerTimeStarts, midnight}) {
    TimeOfDay timeOfDay;
    for (std::time_t t = around - 125; t <= around + 125; t += 7) {
      const std::timespec moment{t, 250000000};
      EXPECT_EQ(timeOfDay.MicrosecondsAt(moment), MicrosecondsOfDay(moment)) << t;
    }
  }
  if (oldZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0); }
  ~Pipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  int Read() const { return ends_[0]; }
  int Write() const { return ends_[1]; }

 private:
  int ends_[2] = {-1, -1};
};

TEST(PollInputWaiter, ReturnsWhenInputIsWaitingAndLeavesItUnread) {
  Pipe pipe;
  ASSERT_EQ(write(pipe.Write(), "k", 1), 1);
  PollInputWaiter waiter;
  WaitedDescriptor descriptors[] = {{-1}, {pipe.Read()}};
  // Woken by the input long before the end of the day it was asked to sleep to.
  waiter.WaitUntilTick(descriptors, kTicksPerDay);
  EXPECT_FALSE(descriptors[0].ready);
  EXPECT_TRUE(descriptors[1].ready);
  char byte = 0;
  EXPECT_EQ(read(pipe.Read(), &byte, 1), 1);
  EXPECT_EQ(byte, 'k');
}

TEST(PollInputWaiter, WithoutInputWaitsUntilTheWantedTick) {
  PollInputWaiter waiter;
  WallClockTicks clock;
  for (const std::uint32_t ahead : {1u, 3u}) {
    const std::uint32_t before = clock.ReadTickCount();
    if (before + ahead >= kTicksPerDay) return;  // too close to midnight to tell
    waiter.WaitUntilTick({}, before + ahead);
    EXPECT_GE(clock.ReadTickCount(), before + ahead) << "from tick " << before;
  }
}

TEST(PollInputWaiter, AWakeTickAlreadyPastOrJustBeforeMidnightReturnsAtOnce) {
  PollInputWaiter waiter;
  WallClockTicks clock;
  const std::uint32_t now = clock.ReadTickCount();
  Pipe pipe;
  WaitedDescriptor quiet[] = {{pipe.Read()}};
  // Both wake ticks are behind the clock: one a little earlier today, and one more than half
  // a day ahead, which is what a wait asked for just before midnight looks like after it.
  for (const std::uint32_t past :
       {now > 10 ? now - 10 : 0u, (now + kTicksPerDay * 3 / 4) % kTicksPerDay}) {
    const auto started = std::chrono::steady_clock::now();
    waiter.WaitUntilTick(quiet, past);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << past;
    EXPECT_FALSE(quiet[0].ready);
  }
}

// The waiter keeps the descriptors of the last wait watched: asked for others, it watches those
// instead, and a descriptor it cannot keep watched, a plain file, is still waited on, as poll()
// would (always readable).
TEST(PollInputWaiter, FollowsTheDescriptorsAskedForWaitByWait) {
  PollInputWaiter waiter;
  Pipe first;
  Pipe second;
  ASSERT_EQ(write(second.Write(), "k", 1), 1);
  WaitedDescriptor quiet[] = {{first.Read()}};
  waiter.WaitUntilTick(quiet, 0);
  EXPECT_FALSE(quiet[0].ready);
  WaitedDescriptor both[] = {{first.Read()}, {second.Read()}};
  waiter.WaitUntilTick(both, kTicksPerDay);
  EXPECT_FALSE(both[0].ready);
  EXPECT_TRUE(both[1].ready);

  const std::string path = ::testing::TempDir() + "pollwright_waited_file_" +
                           std::to_string(getpid());
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  unlink(path.c_str());
  WaitedDescriptor withFile[] = {{first.Read()}, {file}};
  waiter.WaitUntilTick(withFile, kTicksPerDay);
  EXPECT_FALSE(withFile[0].ready);
  EXPECT_TRUE(withFile[1].ready);
  close(file);

  // Back to a set it can keep, after the file's descriptor has gone.
  waiter.WaitUntilTick(both, kTicksPerDay);
  EXPECT_TRUE(both[1].ready);
}

TEST(SignalTerminationFlag, HangUpAndTerminateSetTheFlag) {
  for (const int signalNumber : {SIGHUP, SIGTERM}) {
    {
      SignalTerminationFlag flag;
      EXPECT_FALSE(flag.Requested());
      raise(signalNumber);
      EXPECT_TRUE(flag.Requested()) << signalNumber;
      // A wait that begins after the signal came (it interrupts nothing then) still ends at
      // once, long before the end of the day it was asked to sleep to.
      PollInputWaiter waiter;
      WaitedDescriptor stop[] = {{flag.Descriptor()}};
      const auto started = std::chrono::steady_clock::now();
      waiter.WaitUntilTick(stop, kTicksPerDay);
      EXPECT_TRUE(stop[0].ready) << signalNumber;
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    struct sigaction restored {};
    sigaction(signalNumber, nullptr, &restored);
    EXPECT_EQ(restored.sa_handler, SIG_DFL);
  }
}

TEST(PosixCommandShell, RunsComspecOnTheConsoleWithoutTheCallersLine) {
  testing::PseudoTerminal console;
  const int consoleFd = open(console.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(consoleFd, 0);
  // A line descriptor handed over without close-on-exec, as a BBS hands it.
  Pipe line;
  const int inheritedLine = dup(line.Write());
  ASSERT_GE(inheritedLine, 0);

  const std::string script = ::testing::TempDir() + "pollwright_comspec.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\n"
        << "[ -t 0 ] && [ -t 1 ] && echo shell-on-console\n"
        << "[ -e /proc/self/fd/" << inheritedLine << " ] && echo line-inherited\n"
        << "echo shell-done\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  setenv("COMSPEC", script.c_str(), 1);
  PosixCommandShell shell([consoleFd] { return consoleFd; }, true);
  EXPECT_EQ(shell.Refusal(), "");
  shell.RunCommandInterpreter();
  unsetenv("COMSPEC");

  std::string seen;
  EXPECT_TRUE(testing::WaitUntil([&] { return seen.find("shell-done") != std::string::npos; },
                                 [&] { seen += console.ReadSome(std::chrono::milliseconds(50)); }));
  EXPECT_NE(seen.find("shell-on-console"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("line-inherited"), std::string::npos) << seen;
  close(inheritedLine);
  close(consoleFd);
  std::remove(script.c_str());
}

// Without a console there is nowhere to run it; on a console the sysop did not choose it is
// refused, with a status-row line saying how to allow it.
TEST(PosixCommandShell, WithoutAChosenConsoleRunsNothing) {
  testing::PseudoTerminal console;
  const int consoleFd = open(console.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(consoleFd, 0);
  const std::string marker = ::testing::TempDir() + "pollwright_shell_marker";
  std::remove(marker.c_str());
  const std::string script = ::testing::TempDir() + "pollwright_marker.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\ntouch " << marker << "\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  setenv("COMSPEC", script.c_str(), 1);
  PosixCommandShell([] { return -1; }, true).RunCommandInterpreter();
  PosixCommandShell notChosen([consoleFd] { return consoleFd; }, false);
  EXPECT_EQ(notChosen.Refusal(),
            "Shell not available here: name the console with --console to allow it");
  notChosen.RunCommandInterpreter();
  unsetenv("COMSPEC");
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
  close(consoleFd);
  std::remove(script.c_str());
}

// Closing the console is the last thing before the exit, so it shows in the exit's output.
class AnnouncingDisplay final : public ConsoleDisplay {
 public:
  void Present(const TextScreen&) override {}
  void Suspend() override {}
  void Resume() override {}
  void Close() override { std::fputs("console closed\n", stderr); }
};

TEST(ProcessEndDeathTest, ClosesTheConsoleAndExitsWithTheCode) {
  AnnouncingDisplay display;
  EXPECT_EXIT(ProcessEnd(display).End(3), ::testing::ExitedWithCode(3), "console closed");
}

}  // namespace
}  // namespace pollwright
