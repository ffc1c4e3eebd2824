// The live session end to end: the real door between a caller's line and the sysop's console
// (pseudo-terminals), its status rows, and every way a call ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/door_process.h"
#include "support/process_readings.h"
#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// A remote caller on COM2 (a pseudo-terminal) with a DOOR.SYS drop file.
struct RemoteCall {
  explicit RemoteCall(std::string_view name, DoorOptions options = {}, int minutes = 45)
      : directory(name) {
    directory.WriteScreens();
    directory.WriteDoorSys("DOOR.SYS", options.port, "JANE DOE", minutes, true);
    directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
    door = std::make_unique<DoorProcess>(directory, std::move(options));
  }
  DoorDirectory directory;
  std::unique_ptr<DoorProcess> door;
};

TEST(LiveSession, LocalSessionShowsTheStatusRowsAndEndsWithAltX) {
  DoorDirectory directory("local-status");
  directory.WriteScreens();
  directory.WriteConfig("JOHN SYSOP", "Welcome!", "");
  DoorOptions options;
  options.line = LineKind::None;
  DoorProcess door(directory, options);

  ASSERT_TRUE(door.WaitForSysop("FIRST TITLE SCREEN")) << door.Sysop().Dump() << door.Errors();
  ASSERT_TRUE(door.WaitFor([&] {
    return door.Sysop().RowText(25).find("180 min.") != std::string::npos;
  })) << door.Sysop().Dump();
  const std::string title = door.Sysop().RowText(24);
  EXPECT_EQ(title.substr(34, 11), " Pollwright") << door.Sysop().Dump();
  const std::string status = door.Sysop().RowText(25);
  EXPECT_EQ(status.substr(1, 7), "Unknown");
  EXPECT_EQ(status.substr(41, 10), "Local Mode");
  EXPECT_EQ(status.substr(71, 9), " 180 min.");
  // Bright cyan on blue.
  const ViewCell cell = door.Sysop().At(25, 2);
  EXPECT_EQ(cell.background, 4) << "blue background";
  EXPECT_TRUE(cell.foreground == 14 || (cell.foreground == 6 && cell.bold)) << cell.foreground;

  door.SysopTypes("\x1bx");  // Alt-X
  const std::optional<int> status_code = door.WaitForExit();
  ASSERT_TRUE(status_code.has_value()) << door.Sysop().Dump();
  EXPECT_EQ(*status_code, 0);
}

TEST(LiveSession, LostCarrierEndsTheCallWithExitCodeZero) {
  RemoteCall call("carrier");
  DoorProcess& door = *call.door;
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  ASSERT_TRUE(door.WaitFor([&] {
    return door.Sysop().RowText(25).find("Jane Doe") != std::string::npos;
  })) << door.Sysop().Dump();
  EXPECT_NE(door.Sysop().RowText(25).find("38400 Baud"), std::string::npos);

  door.HangUpLine();
  ASSERT_TRUE(door.WaitForSysop("No Carrier, Communication Lost.", 5s)) << door.Sysop().Dump();
  EXPECT_NE(door.Sysop().RowText(25).find("No Carrier, Communication Lost."), std::string::npos);
  const std::optional<int> status = door.WaitForExit(5s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

TEST(LiveSession, SocketLineCarriesTheCallAndItsLoss) {
  DoorOptions options;
  options.line = LineKind::Socket;
  RemoteCall call("socket", options);
  DoorProcess& door = *call.door;
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  // The BBS's own connection: the status row says so.
  ASSERT_TRUE(door.WaitFor([&] {
    return door.Sysop().RowText(25).find("(Fossil)") != std::string::npos;
  })) << door.Sysop().Dump();
  door.HangUpLine();
  const std::optional<int> status = door.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << door.Sysop().Dump();
  EXPECT_EQ(*status, 0);
}

TEST(LiveSession, AltXReturnsToTheBbsAndAltHHangsUpFirst) {
  const struct {
    const char* keys;
    const char* statusText;
  } cases[] = {
      {"\x1bx", "Returning to BBS..."},
      {"\x1bh", "Hanging Up..."},
  };
  for (const auto& c : cases) {
    RemoteCall call("sysop-keys");
    DoorProcess& door = *call.door;
    ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Errors();
    door.SysopTypes(c.keys);
    ASSERT_TRUE(door.WaitForSysop(c.statusText, 5s)) << door.Sysop().Dump();
    const std::optional<int> status = door.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << c.keys;
    EXPECT_EQ(*status, 0);
    // The last thing the caller receives puts the default colours back.
    EXPECT_TRUE(door.CallerBytes().ends_with("\x1b[0m")) << c.keys;
  }
}

TEST(LiveSession, SysopShellRunsComspecAndTheCallGoesOn) {
  DoorDirectory scripts("shell-script");
  const std::string marker = (scripts.Path() / "shell-ran").string();
  scripts.Write("shell.sh", "#!/bin/sh\necho ran > '" + marker + "'\n");
  std::filesystem::permissions(scripts.Path() / "shell.sh", std::filesystem::perms::owner_all);
  DoorOptions options;
  options.environment = {{"COMSPEC", (scripts.Path() / "shell.sh").string()}};
  RemoteCall call("shell", options);
  DoorProcess& door = *call.door;
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Errors();
  door.SysopTypes("\x1bj");  // Alt-J
  ASSERT_TRUE(door.WaitForCaller("The Sysop has shelled to DOS...")) << door.Caller().Dump();
  ASSERT_TRUE(door.WaitForCaller("The Sysop has Returned from DOS, Thanks for Waiting!"))
      << door.Caller().Dump();
  EXPECT_TRUE(scripts.Exists("shell-ran"));
  EXPECT_TRUE(door.Running());
  door.SysopTypes("\x1bx");
  EXPECT_EQ(door.WaitForExit(), 0);
}

// Past both title screens to the main menu, saying where it stopped when it does.
::testing::AssertionResult ReachMenu(DoorProcess& door) {
  if (!door.WaitForCaller("FIRST TITLE SCREEN")) {
    return ::testing::AssertionFailure() << door.Errors();
  }
  door.CallerTypes(" ");
  if (!door.WaitForCaller("SECOND TITLE SCREEN")) {
    return ::testing::AssertionFailure() << door.Caller().Dump();
  }
  door.CallerTypes(" ");
  if (!door.WaitForCaller("(A)dd A Topic")) {
    return ::testing::AssertionFailure() << door.Caller().Dump();
  }
  return ::testing::AssertionSuccess();
}

TEST(LiveSession, IdleCallerIsWarnedThenDisconnected) {
  // The clock runs 40 times faster, so two idle minutes pass in a few seconds.
  DoorOptions options;
  options.wrapper = {"faketime", "-f", "+0 x40"};
  RemoteCall call("idle", options);
  DoorProcess& door = *call.door;
  ASSERT_TRUE(ReachMenu(door));
  ASSERT_TRUE(door.WaitForCaller("**** Warning - User inactivity timeout in 30 seconds.", 20s))
      << door.Caller().Dump();
  ASSERT_TRUE(door.WaitForCaller("**** User inactivity timeout, Hanging Up...", 20s))
      << door.Caller().Dump();
  const std::optional<int> status = door.WaitForExit(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// The process a wrapper (faketime) started, or the process itself when it has no child.
pid_t WrappedProcess(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  return children >> child ? child : pid;
}

// How often the process has gone to sleep and been woken since it started.
long Sleeps(pid_t pid) { return ProcessStatusNumber(pid, "voluntary_ctxt_switches:"); }

TEST(LiveSession, AnIdleDoorSleepsUntilItsScreenOrItsRulesCanChange) {
  // 90 idle seconds at the menu pass in a little over two: the door may wake for the two or
  // so changes of the minutes on the status row and the warning, not 18 times a second.
  DoorOptions options;
  options.wrapper = {"faketime", "-f", "+0 x40"};
  RemoteCall call("sleep", options);
  DoorProcess& door = *call.door;
  ASSERT_TRUE(ReachMenu(door));
  const pid_t pid = WrappedProcess(door.Pid());
  std::string name;
  std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> name;
  ASSERT_EQ(name, "pollwright");
  const long before = Sleeps(pid);
  ASSERT_TRUE(door.WaitForCaller("**** Warning - User inactivity timeout in 30 seconds.", 20s))
      << door.Caller().Dump();
  const long wakeUps = Sleeps(pid) - before;
  EXPECT_GE(before, 0);
  EXPECT_LE(wakeUps, 12) << "an idle door that looked at every tick would wake some 1600 times";
  door.SysopTypes("\x1bx");
  EXPECT_TRUE(door.WaitForExit().has_value());
}

long TracerOf(pid_t pid) { return ProcessStatusNumber(pid, "TracerPid:"); }

// The system calls `pid` makes while `work` runs, counted by strace; -1 when strace fails.
long SystemCallsDuring(DoorProcess& door, const std::filesystem::path& summary,
                       const std::function<void()>& work) {
  const std::string pid = std::to_string(door.Pid());
  const pid_t tracer = fork();
  if (tracer == 0) {
    execlp("strace", "strace", "-c", "-o", summary.c_str(), "-p", pid.c_str(), nullptr);
    _exit(127);
  }
  const bool attached =
      WaitUntil([&] { return TracerOf(door.Pid()) == tracer; }, [&] { door.Pump(); });
  if (attached) work();
  kill(tracer, SIGINT);
  int status = 0;
  waitpid(tracer, &status, 0);
  return attached ? StraceTotalCalls(summary) : -1;
}

TEST(LiveSession, AnEchoedKeyCostsAPollAReadAndAWrite) {
  // The caller's connection as the BBS hands it over, at the topic editor, each key typed once
  // the one before has come back; no console. A few spare calls allow for a wake-up to change
  // the minutes.
  DoorOptions options;
  options.line = LineKind::Socket;
  options.console = false;
  RemoteCall call("syscalls", options);
  DoorProcess& door = *call.door;
  ASSERT_TRUE(ReachMenu(door));
  door.CallerTypes("a");
  ASSERT_TRUE(door.WaitForCaller("Add a new topic?"));
  door.CallerTypes("y");
  ASSERT_TRUE(door.WaitForCaller("Enter your topic:"));
  constexpr int kKeys = 40;
  const long calls = SystemCallsDuring(door, call.directory.Path() / "strace.txt", [&] {
    for (int i = 0; i < kKeys; ++i) {
      const std::size_t before = door.CallerBytes().size();
      door.CallerTypes(i % 2 == 0 ? "x" : "\b");
      const std::string echo = i % 2 == 0 ? "x" : "\b \b";
      ASSERT_TRUE(
          door.WaitFor([&] { return door.CallerBytes().find(echo, before) != std::string::npos; }));
    }
  });
  ASSERT_GT(calls, 0) << "strace did not count";
  // One poll, one read, one write a key.
  EXPECT_LE(calls, 3 * kKeys + 6);
  door.HangUpLine();
  EXPECT_TRUE(door.WaitForExit().has_value());
}

TEST(LiveSession, TerminateAndHangUpSignalsEndTheCallAsALostCarrierDoes) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    RemoteCall call("signal");
    DoorProcess& door = *call.door;
    ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Errors();
    ASSERT_EQ(kill(door.Pid(), signalNumber), 0);
    ASSERT_TRUE(door.WaitForSysop("No Carrier, Communication Lost.", 5s)) << door.Sysop().Dump();
    const std::optional<int> status = door.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << signalNumber;
    EXPECT_EQ(*status, 0);
  }
}

TEST(LiveSession, MissingOrShortConfigurationStopsBeforeAnythingIsOpened) {
  const struct {
    const char* name;
    const char* config;  // nullptr: no pollcfg.dat at all
    const char* says;
  } cases[] = {
      {"missing", nullptr, "No such file or directory"},
      {"short", "JOHN SYSOP\r\nWelcome!\r\n", "ends after 2 lines"},
  };
  for (const auto& c : cases) {
    DoorDirectory directory(c.name);
    directory.WriteScreens();
    if (c.config != nullptr) directory.Write("pollcfg.dat", c.config);
    DoorProcess door(directory);
    const std::optional<int> status = door.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << c.name;
    EXPECT_EQ(*status, 1) << c.name;
    const std::string errors = door.Errors();
    EXPECT_NE(errors.find("pollcfg.dat"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    EXPECT_TRUE(door.CallerBytes().empty()) << c.name;
    EXPECT_FALSE(directory.Exists("TOPICS.DAT"));
  }
}

TEST(LiveSession, ACallerOnTheControllingTerminalNeverGetsTheConsole) {
  // The BBS runs the door on the caller's own terminal and names it only in DOOR32.SYS: the
  // console must not be drawn (nor keys taken) on that terminal.
  DoorDirectory directory("ctty");
  directory.WriteScreens();
  directory.Write("door32.sys",
                  "2\r\n5\r\n38400\r\nTest BBS\r\n7\r\nJANE DOE\r\njane\r\n"
                  "20\r\n45\r\n1\r\n1\r\n");
  directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "DOOR32.SYS").string());
  DoorOptions options;
  options.line = LineKind::ControllingTerminal;
  options.socketDescriptor = 5;
  options.socketNamed = false;
  options.consoleUnset = true;
  DoorProcess door(directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  door.CallerTypes(" ");
  ASSERT_TRUE(door.WaitForCaller("SECOND TITLE SCREEN")) << door.Caller().Dump();
  // The sysop's screen (its status rows above all) never reaches the caller's terminal.
  EXPECT_EQ(door.CallerBytes().find(" Pollwright"), std::string::npos) << door.Caller().Dump();
  EXPECT_EQ(door.CallerBytes().find("Jane Doe"), std::string::npos) << door.Caller().Dump();
  door.HangUpLine();
  const std::optional<int> status = door.WaitForExit(5s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace pollwright::testing
