// The sysop's console over the node's socket, end to end: a door serving a caller on a
// pseudo-terminal line with no terminal console, and `pollwright watch` on a pseudo-terminal
// of its own, read through a terminal emulator as the sysop would see it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/platform/console_protocol.h"
#include "doorkit/platform/console_socket.h"
#include "doorkit/platform/run_directory.h"
#include "support/door_process.h"
#include "support/wait_until.h"
#include "support/watcher_process.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// The files of a call by Jane Doe on COM2 with 45 minutes.
void WriteCallFiles(const DoorDirectory& directory) {
  directory.WriteScreens();
  directory.WriteDoorSys("DOOR.SYS", 2, "JANE DOE", 45, true);
  directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
}

// A caller on COM2 and no console for the door: only a watcher can see the call.
struct HeadlessCall {
  // `node`: the node named on the door's command line; empty for none (the process id).
  explicit HeadlessCall(std::string_view name, std::string node = {})
      : directory(name), node_(std::move(node)) {
    WriteCallFiles(directory);
    Start();
  }
  void Start() {
    DoorOptions options;
    options.console = false;
    if (!node_.empty()) options.arguments = {"-n", node_};
    door = std::make_unique<DoorProcess>(directory, options);
  }
  std::string Node() const { return node_.empty() ? "pid" + std::to_string(door->Pid()) : node_; }
  std::string RunDirectory() const {
    return DefaultRunDirectory(directory.Path().string(), directory.RuntimePath().string());
  }
  bool SocketThere() const {
    return std::filesystem::exists(NodeSocketPath(RunDirectory(), Node()));
  }
  // Waits until the door offers its socket, then starts a watcher on it.
  std::unique_ptr<WatcherProcess> Watch(WatcherOptions options = {}) {
    const bool offered = door->WaitFor([&] { return SocketThere(); });
    EXPECT_TRUE(offered) << door->Errors();
    if (options.arguments.empty()) options.arguments = {Node()};
    return std::make_unique<WatcherProcess>(directory.Path(), directory.RuntimePath(), options);
  }

  DoorDirectory directory;
  std::string node_;
  std::unique_ptr<DoorProcess> door;
};

bool RowHas(TerminalView& view, int row, std::string_view text) {
  return view.RowText(row).find(text) != std::string::npos;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN];
}

// A sysop's tool run to its end in the door directory: its exit status and standard output.
struct ToolRun {
  int status = -1;
  std::string output;
};
ToolRun RunTool(const HeadlessCall& call, const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    if (chdir(call.directory.Path().c_str()) != 0) _exit(126);
    setenv("XDG_RUNTIME_DIR", call.directory.RuntimePath().c_str(), 1);
    std::vector<std::string> command{POLLWRIGHT_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  ToolRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A connection to the node's socket that the test drives byte by byte.
struct RawPeer {
  explicit RawPeer(const std::string& path) {
    std::string error;
    int reason = 0;
    descriptor = ConnectToSocket(path, error, reason);
  }
  ~RawPeer() {
    if (descriptor >= 0) close(descriptor);
  }
  void Send(std::string_view bytes) const { WriteWhole(descriptor, bytes); }
  // True when the door has closed its end (after whatever it sent first).
  bool ClosedByDoor(std::chrono::milliseconds limit = 5s) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd state{descriptor, POLLIN, 0};
      if (poll(&state, 1, 50) <= 0) continue;
      if (recv(descriptor, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }
  int descriptor = -1;
};

TEST(Watch, WatcherSeesTheCallersScreenAndBothStatusRows) {
  HeadlessCall call("watch-sees");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  auto watcher = call.Watch();
  TerminalView& sysop = watcher->Screen();
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << sysop.Dump();
  ASSERT_TRUE(watcher->WaitFor([&] { return RowHas(sysop, 25, "min."); })) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 25, "Jane Doe")) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 25, "38400 Baud")) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 24, " Pollwright")) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 24, "Alt-D detach")) << sysop.Dump();
  EXPECT_EQ(sysop.At(25, 2).background, 4) << "the status rows are blue";

  // The view follows the call as it goes on.
  call.door->CallerTypes(" ");
  EXPECT_TRUE(watcher->WaitForText("SECOND TITLE SCREEN")) << sysop.Dump();
}

TEST(Watch, AltCFromTheWatcherOpensAChatTheCallerSeesAndItOutlivesTheWatcher) {
  HeadlessCall call("watch-chat");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  auto watcher = call.Watch();
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();
  watcher->Types(
      "\x1b"
      "c");  // Alt-C
  ASSERT_TRUE(call.door->WaitForCaller("Sysop Chat Mode Entered...")) << call.door->Caller().Dump();
  EXPECT_TRUE(watcher->WaitForText("ESC to End Chat Mode")) << watcher->Screen().Dump();
  watcher->Types("hello caller");
  EXPECT_TRUE(call.door->WaitForCaller("hello caller")) << call.door->Caller().Dump();
  call.door->CallerTypes("hi sysop");
  EXPECT_TRUE(watcher->WaitForText("hi sysop")) << watcher->Screen().Dump();

  // The sysop's watcher goes away mid-chat: the chat goes on until a sysop ends it.
  watcher->Types(
      "\x1b"
      "d");
  EXPECT_EQ(watcher->WaitForExit(), 0);
  call.door->CallerTypes(" still here");
  ASSERT_TRUE(call.door->WaitForCaller("hi sysop still here")) << call.door->Caller().Dump();
  auto back = call.Watch();
  ASSERT_TRUE(back->WaitForText("hi sysop still here")) << back->Screen().Dump();
  back->Types("\x1b");  // Esc, alone: the sysop ends the chat
  EXPECT_TRUE(call.door->WaitForCaller("Sysop Chat Mode Ended.")) << call.door->Caller().Dump();
}

TEST(Watch, DetachLeavesTheCallRunningAndTheTerminalAsItWas) {
  HeadlessCall call("watch-detach");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  auto watcher = call.Watch();
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();
  EXPECT_FALSE(SameModes(watcher->Modes(), watcher->ModesAtStart())) << "raw while watching";
  watcher->Types(
      "\x1b"
      "d");  // Alt-D
  EXPECT_EQ(watcher->WaitForExit(), 0);
  EXPECT_TRUE(watcher->Screen().Contains("Detached from node")) << watcher->Screen().Dump();
  EXPECT_TRUE(SameModes(watcher->Modes(), watcher->ModesAtStart()));
  // The call goes on, and a new watcher can attach.
  EXPECT_TRUE(call.door->Running());
  call.door->CallerTypes(" ");
  ASSERT_TRUE(call.door->WaitForCaller("SECOND TITLE SCREEN")) << call.door->Caller().Dump();
  auto again = call.Watch();
  EXPECT_TRUE(again->WaitForText("SECOND TITLE SCREEN")) << again->Screen().Dump();
}

TEST(Watch, SeveralWatchersSeeTheCallAndEachOnesKeysReachTheDoor) {
  HeadlessCall call("watch-several", "4");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  auto first = call.Watch();
  WatcherOptions onlyNode;
  onlyNode.arguments = {"--node=4"};
  auto second = call.Watch(onlyNode);
  ASSERT_TRUE(first->WaitForText("FIRST TITLE SCREEN")) << first->Screen().Dump();
  ASSERT_TRUE(second->WaitForText("FIRST TITLE SCREEN")) << second->Screen().Dump();
  second->Types(" ");  // a key from the sysop's keyboard moves the door on, as a caller's does
  EXPECT_TRUE(first->WaitForText("SECOND TITLE SCREEN")) << first->Screen().Dump();
  EXPECT_TRUE(second->WaitForText("SECOND TITLE SCREEN")) << second->Screen().Dump();
  EXPECT_TRUE(call.door->WaitForCaller("SECOND TITLE SCREEN"));
}

TEST(Watch, DoorKilledWithAWatcherAttachedIsReportedAndTheTerminalPutBack) {
  HeadlessCall call("watch-killed");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  auto watcher = call.Watch();
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();
  kill(call.door->Pid(), SIGKILL);
  EXPECT_EQ(watcher->WaitForExit(), 1);
  EXPECT_TRUE(watcher->Screen().Contains("has ended")) << watcher->Screen().Dump();
  EXPECT_TRUE(SameModes(watcher->Modes(), watcher->ModesAtStart()));
}

// With no node named, a watcher takes the only node running; a node that runs nowhere is
// named as such.
TEST(Watch, WithoutANodeTheOnlyRunningNodeIsWatched) {
  HeadlessCall call("watch-only");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  ASSERT_TRUE(call.door->WaitFor([&] { return call.SocketThere(); }));
  WatcherOptions none;
  none.arguments = {"-p", call.directory.Path().string()};
  auto watcher = call.Watch(none);
  EXPECT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();

  WatcherOptions missing;
  missing.arguments = {"9"};
  auto nobody = call.Watch(missing);
  EXPECT_EQ(nobody->WaitForExit(), 1);
  EXPECT_TRUE(nobody->Screen().Contains("No door is running on node 9."))
      << nobody->Screen().Dump();
}

// With several nodes running, `nodes` lists each and a watcher asks which one to watch.
TEST(Watch, WithSeveralNodesRunningTheWatcherAsksWhichOne) {
  HeadlessCall one("watch-choose", "1");
  DoorOptions options;
  options.console = false;
  options.arguments = {"-n", "2"};
  DoorProcess two(one.directory, options);
  ASSERT_TRUE(one.door->WaitForCaller("FIRST TITLE SCREEN")) << one.door->Errors();
  ASSERT_TRUE(two.WaitForCaller("FIRST TITLE SCREEN")) << two.Errors();
  ASSERT_TRUE(two.WaitFor([&] {
    return std::filesystem::exists(NodeSocketPath(one.RunDirectory(), "2")) && one.SocketThere();
  }));
  const ToolRun listed = RunTool(one, {"nodes"});
  EXPECT_NE(listed.output.find("\n1 "), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find("\n2 "), std::string::npos) << listed.output;

  WatcherOptions ask;
  ask.arguments = {"-p", "."};
  auto watcher = one.Watch(ask);
  ASSERT_TRUE(watcher->WaitForText("Watch which node?")) << watcher->Screen().Dump();
  watcher->Types("2\r");
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();
  watcher->Types(" ");  // the sysop's key reaches the chosen node
  EXPECT_TRUE(two.WaitForCaller("SECOND TITLE SCREEN")) << two.Caller().Dump();
}

// A second door on a node that is running names the first and runs without a socket; the
// socket of a door that was killed is taken over by the next door on its node.
TEST(Watch, ASecondDoorOnARunningNodeNamesTheFirstAndAKilledDoorsSocketIsTakenOver) {
  HeadlessCall first("watch-node-first", "5");
  ASSERT_TRUE(first.door->WaitFor([&] { return first.SocketThere(); })) << first.door->Errors();
  DoorDirectory sameDoor("unused");
  DoorOptions options;
  options.console = false;
  options.arguments = {
      "-n", "5", "-p", first.directory.Path().string(), "--run-dir", first.RunDirectory()};
  DoorProcess second(sameDoor, options);
  ASSERT_TRUE(second.WaitForCaller("FIRST TITLE SCREEN")) << second.Errors();
  // The socket is offered, and refused, once the first screen is out.
  const std::string named = "Node 5 is already served by another door (process " +
                            std::to_string(first.door->Pid()) + ")";
  EXPECT_TRUE(second.WaitFor([&] { return second.Errors().find(named) != std::string::npos; }))
      << second.Errors();
  auto watcher = first.Watch();
  EXPECT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << "the first keeps its socket";
  second.HangUpLine();
  ASSERT_TRUE(second.WaitForExit().has_value());
  EXPECT_TRUE(first.SocketThere()) << "the second door leaves the first's socket alone";

  kill(first.door->Pid(), SIGKILL);
  ASSERT_TRUE(first.door->WaitForExit().has_value());
  EXPECT_TRUE(first.SocketThere()) << "a killed door leaves its socket behind";
  first.Start();
  ASSERT_TRUE(first.door->WaitForCaller("FIRST TITLE SCREEN")) << first.door->Errors();
  EXPECT_EQ(first.door->Errors().find("already served"), std::string::npos) << first.door->Errors();
  auto again = first.Watch();
  EXPECT_TRUE(again->WaitForText("FIRST TITLE SCREEN")) << again->Screen().Dump();
}

TEST(Watch, TheSocketIsTheUsersOwnAndGoneWhenTheDoorEnds) {
  HeadlessCall call("watch-socket");
  ASSERT_TRUE(call.door->WaitFor([&] { return call.SocketThere(); })) << call.door->Errors();
  struct stat socketState {};
  struct stat directoryState {};
  ASSERT_EQ(stat(NodeSocketPath(call.RunDirectory(), call.Node()).c_str(), &socketState), 0);
  ASSERT_EQ(stat(call.RunDirectory().c_str(), &directoryState), 0);
  EXPECT_EQ(socketState.st_mode & 0777, 0600u);
  EXPECT_EQ(directoryState.st_mode & 0777, 0700u);
  EXPECT_EQ(socketState.st_uid, geteuid());
  // Every way out takes the socket away: here the caller hangs up.
  call.door->HangUpLine();
  ASSERT_TRUE(call.door->WaitForExit().has_value());
  EXPECT_FALSE(call.SocketThere());
}

// Run as another user (nobody), the watcher cannot reach the socket at all; and even with the
// run directory opened up by mistake, the door itself refuses that user.
TEST(Watch, AnotherUsersConnectionIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a watcher as another user";
  HeadlessCall call("watch-other-user");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  WatcherOptions nobody;
  nobody.user = 65534;
  auto shutOut = call.Watch(nobody);
  EXPECT_EQ(shutOut->WaitForExit(), 1);
  EXPECT_TRUE(shutOut->Screen().Contains("Permission denied")) << shutOut->Screen().Dump();

  chmod(std::filesystem::path(call.RunDirectory()).parent_path().c_str(), 0711);
  chmod(call.RunDirectory().c_str(), 0777);
  chmod(NodeSocketPath(call.RunDirectory(), call.Node()).c_str(), 0666);
  auto refused = call.Watch(nobody);
  EXPECT_EQ(refused->WaitForExit(), 1);
  EXPECT_TRUE(refused->Screen().Contains("refused")) << refused->Screen().Dump();
  EXPECT_TRUE(call.door->Running());
}

// Each system call `call` of the watcher returns only after a pause, so that what the test
// does meanwhile falls between two of the watcher's steps. A leak check cannot run in a
// traced process, so a sanitized watcher is told to leave it out.
std::vector<std::string> PausedAfterEach(const std::string& call) {
  return {
      "/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0",          "/usr/bin/strace", "-o", "/dev/null",
      "-e",           "inject=" + call + ":delay_exit=200000"};
}

// The door refuses before the watcher has sent its hello: the refusal is still what it says.
TEST(Watch, ARefusalThatComesBeforeTheHelloIsStillTold) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a watcher as another user";
  HeadlessCall call("watch-refused-early");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  ASSERT_TRUE(call.door->WaitFor([&] { return call.SocketThere(); })) << call.door->Errors();
  chmod(std::filesystem::path(call.RunDirectory()).parent_path().c_str(), 0711);
  chmod(call.RunDirectory().c_str(), 0777);
  chmod(NodeSocketPath(call.RunDirectory(), call.Node()).c_str(), 0666);
  WatcherOptions late;
  late.user = 65534;
  late.wrapper = PausedAfterEach("connect");
  auto refused = call.Watch(late);
  EXPECT_EQ(refused->WaitForExit(), 1);
  EXPECT_TRUE(refused->Screen().Contains("The door refused the connection"))
      << refused->Screen().Dump();
}

// The terminal is resized just after the watcher drew, before it waits again: the new size
// is still drawn.
TEST(Watch, AResizeBetweenTheWatchersWaitsIsDrawn) {
  HeadlessCall call("watch-resize-early");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  WatcherOptions tiny;
  tiny.rows = 20;
  tiny.columns = 60;
  tiny.wrapper = PausedAfterEach("write");
  auto watcher = call.Watch(tiny);
  TerminalView& sysop = watcher->Screen();
  ASSERT_TRUE(watcher->WaitFor([&] { return RowHas(sysop, 20, "Terminal 60x20"); }))
      << sysop.Dump();
  watcher->Resize(25, 80);
  EXPECT_TRUE(watcher->WaitFor([&] { return !RowHas(sysop, 20, "Terminal 60x20"); }))
      << sysop.Dump();
  watcher->Types(
      "\x1b"
      "d");  // Alt-D: the watcher ends on its own
  EXPECT_EQ(watcher->WaitForExit(), 0);
}

TEST(Watch, An80x24WatcherShowsTheStatusLineOnItsLastRow) {
  HeadlessCall call("watch-24");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  WatcherOptions small;
  small.rows = 24;
  auto watcher = call.Watch(small);
  TerminalView& sysop = watcher->Screen();
  ASSERT_TRUE(watcher->WaitFor([&] { return RowHas(sysop, 24, "min."); })) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 24, "Jane Doe")) << sysop.Dump();
  EXPECT_TRUE(RowHas(sysop, 24, "Alt-D detach")) << sysop.Dump();
  EXPECT_TRUE(sysop.Contains("FIRST TITLE SCREEN")) << sysop.Dump();
}

TEST(Watch, ASmallTerminalSaysWhatItNeedsAndARedrawFollowsAResize) {
  HeadlessCall call("watch-resize");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  WatcherOptions tiny;
  tiny.rows = 20;
  tiny.columns = 60;
  auto watcher = call.Watch(tiny);
  TerminalView& sysop = watcher->Screen();
  ASSERT_TRUE(watcher->WaitFor([&] {
    return RowHas(sysop, 20, "Terminal 60x20: the console needs 80x24") &&
           sysop.Contains("FIRST TITLE SCREEN");
  })) << sysop.Dump();
  // The emulator in the test keeps its 60 x 20; the watcher draws for 80 x 25 and the rows
  // that fit show the caller's screen without the note.
  watcher->Resize(25, 80);
  EXPECT_TRUE(watcher->WaitFor([&] { return !RowHas(sysop, 20, "Terminal 60x20"); }))
      << sysop.Dump();
}

// A door with a terminal console and a watcher: both show the same screen, cell for cell
// (the watcher's detach hint aside), and the terminal's keys and the watcher's both count.
TEST(Watch, TheTerminalConsoleAndAWatcherShowTheSameScreen) {
  DoorDirectory directory("watch-beside");
  WriteCallFiles(directory);
  DoorProcess door(directory);
  ASSERT_TRUE(door.WaitForSysop("FIRST TITLE SCREEN")) << door.Errors();
  const std::string path = NodeSocketPath(
      DefaultRunDirectory(directory.Path().string(), directory.RuntimePath().string()),
      "pid" + std::to_string(door.Pid()));
  ASSERT_TRUE(door.WaitFor([&] { return std::filesystem::exists(path); }));
  WatcherOptions options;
  options.arguments = {"pid" + std::to_string(door.Pid())};
  WatcherProcess watcher(directory.Path(), directory.RuntimePath(), options);
  door.SysopTypes(
      "\x1b"
      "c");  // Alt-C on the terminal console
  ASSERT_TRUE(door.WaitForSysop("ESC to End Chat Mode")) << door.Sysop().Dump();
  ASSERT_TRUE(watcher.WaitForText("ESC to End Chat Mode")) << watcher.Screen().Dump();
  watcher.Types("from the watcher");
  ASSERT_TRUE(door.WaitForSysop("from the watcher")) << door.Sysop().Dump();
  ASSERT_TRUE(watcher.WaitForText("from the watcher")) << watcher.Screen().Dump();
  // Both settle on one picture (each view is read as its bytes come in).
  auto same = [&] {
    for (int row = 1; row <= 25; ++row) {
      std::string shown = watcher.Screen().RowText(row);
      const std::size_t hint = shown.find("Alt-D detach");
      if (row == 24 && hint != std::string::npos) shown.replace(hint, 12, std::string(12, ' '));
      if (shown != door.Sysop().RowText(row)) return false;
    }
    return watcher.Screen().CursorRow() == door.Sysop().CursorRow() &&
           watcher.Screen().CursorColumn() == door.Sysop().CursorColumn();
  };
  EXPECT_TRUE(WaitUntil(same,
                        [&] {
                          door.Pump(std::chrono::milliseconds(5));
                          watcher.Pump(std::chrono::milliseconds(5));
                        }))
      << door.Sysop().Dump() << watcher.Screen().Dump();
  EXPECT_EQ(watcher.Screen().At(25, 2).background, door.Sysop().At(25, 2).background);
}

// The terminal console draws through the same layout: a named console that is not the door's
// controlling terminal takes its new size with the next key typed on it.
TEST(Watch, ANamedConsoleResizedTo80x24ShowsTheStatusLineOnItsLastRow) {
  DoorDirectory directory("console-resize");
  WriteCallFiles(directory);
  DoorProcess door(directory);
  ASSERT_TRUE(door.WaitFor([&] { return RowHas(door.Sysop(), 25, "Jane Doe"); }))
      << door.Sysop().Dump() << door.Errors();
  door.ResizeConsole(24, 80);
  door.SysopTypes(
      "\x1b"
      "q");  // Alt-Q: a key that does nothing
  EXPECT_TRUE(door.WaitFor([&] { return RowHas(door.Sysop(), 24, "Jane Doe"); }))
      << door.Sysop().Dump();
}

TEST(Watch, AltJFromAWatcherRunsTheShellOnTheWatchersTerminal) {
  HeadlessCall call("watch-shell");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  const std::string marker = (call.directory.RuntimePath() / "watcher-shell").string();
  call.directory.Write("shell.sh", "#!/bin/sh\necho ran > '" + marker + "'\n");
  std::filesystem::permissions(call.directory.Path() / "shell.sh",
                               std::filesystem::perms::owner_all);
  WatcherOptions options;
  options.environment = {{"COMSPEC", (call.directory.Path() / "shell.sh").string()}};
  auto watcher = call.Watch(options);
  ASSERT_TRUE(watcher->WaitForText("FIRST TITLE SCREEN")) << watcher->Screen().Dump();
  watcher->Types(
      "\x1b"
      "j");  // Alt-J
  ASSERT_TRUE(call.door->WaitForCaller("The Sysop has shelled to DOS..."))
      << call.door->Caller().Dump();
  ASSERT_TRUE(call.door->WaitForCaller("The Sysop has Returned from DOS, Thanks for Waiting!"))
      << call.door->Caller().Dump();
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the watcher's own COMSPEC ran";
  EXPECT_TRUE(watcher->Running());
  EXPECT_TRUE(call.door->Running());
}

TEST(Watch, NodesListsTheRunningNodeWithItsCallerAndScreen) {
  HeadlessCall call("watch-nodes");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  ASSERT_TRUE(call.door->WaitFor([&] { return call.SocketThere(); }));
  const ToolRun run = RunTool(call, {"nodes"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("NODE"), std::string::npos) << run.output;
  const std::size_t line = run.output.find(call.Node());
  ASSERT_NE(line, std::string::npos) << run.output;
  const std::string row = run.output.substr(line, run.output.find('\n', line) - line);
  EXPECT_NE(row.find("Jane Doe"), std::string::npos) << row;
  EXPECT_NE(row.find("45 min"), std::string::npos) << row;
  EXPECT_NE(row.find("Title screens"), std::string::npos) << row;
  EXPECT_NE(row.find("0:0"), std::string::npos) << row;  // idle a few seconds at most
  // Byte for byte in their columns, up to the idle time's last digit, which counts on.
  const std::string node = call.Node();
  const std::string columns = node + std::string(10 - std::min<std::size_t>(node.size(), 10), ' ') +
                              " Jane Doe" + std::string(16, ' ') + "    45 min  Title screens" +
                              std::string(8, ' ') + "    0:0";
  EXPECT_EQ(row.substr(0, columns.size()), columns) << row;
  EXPECT_EQ(row.size(), columns.size() + 1) << row;
}

// Nothing a peer sends can disturb the call: garbage ends that peer's connection, a flood of
// keys is cut short, and a watcher that never reads is not waited for.
TEST(Watch, GarbageFloodsAndStalledWatchersNeverHoldTheCallUp) {
  HeadlessCall call("watch-garbage");
  ASSERT_TRUE(call.door->WaitForCaller("FIRST TITLE SCREEN")) << call.door->Errors();
  ASSERT_TRUE(call.door->WaitFor([&] { return call.SocketThere(); }));
  const std::string path = NodeSocketPath(call.RunDirectory(), call.Node());

  RawPeer garbage(path);
  garbage.Send(std::string("\xff\x00\x10garbage that is no frame", 26));
  EXPECT_TRUE(garbage.ClosedByDoor());

  RawPeer badKey(path);
  badKey.Send(EncodeFrame(FrameType::kHello, EncodeHello(ClientRole::kWatch)));
  badKey.Send(EncodeFrame(FrameType::kKey, std::string("\x01"
                                                       "a",
                                                       2)));  // Alt on a character
  EXPECT_TRUE(badKey.ClosedByDoor());

  call.door->CallerTypes("  ");
  ASSERT_TRUE(call.door->WaitForCaller("(A)dd A Topic")) << call.door->Caller().Dump();

  RawPeer stalled(path);  // says hello and then never reads
  stalled.Send(EncodeFrame(FrameType::kHello, EncodeHello(ClientRole::kWatch)));
  RawPeer flood(path);
  flood.Send(EncodeFrame(FrameType::kHello, EncodeHello(ClientRole::kWatch)));
  // Alt-Q: a sysop key with no meaning, which the menu passes over as it would the keyboard's.
  const std::string altQ{'\0', static_cast<char>(16)};
  std::string keys;
  for (int i = 0; i < 20000; ++i) keys += EncodeFrame(FrameType::kKey, EncodeKey({altQ, true}));
  flood.Send(keys);

  // The caller goes on through screen after screen meanwhile (a key left over from the flood
  // may end the information screen early; it is shown each time all the same).
  auto shown = [&] {
    std::size_t count = 0;
    for (std::size_t at = call.door->CallerBytes().find("Features:"); at != std::string::npos;
         at = call.door->CallerBytes().find("Features:", at + 1)) {
      ++count;
    }
    return count;
  };
  for (std::size_t i = 1; i <= 30; ++i) {
    call.door->CallerTypes("I");
    ASSERT_TRUE(call.door->WaitFor([&] { return shown() >= i; })) << call.door->Caller().Dump();
    call.door->CallerTypes(" ");
  }
  EXPECT_TRUE(call.door->Running());
  auto watcher = call.Watch();
  EXPECT_TRUE(watcher->WaitForText("(A)dd A Topic")) << watcher->Screen().Dump();
}

}  // namespace
}  // namespace pollwright::testing
