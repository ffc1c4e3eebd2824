// How the real door is started: the command line, and the line and console it chooses when
// the BBS runs it on the caller's own terminal. A caller must never get a sysop key, the
// shell above all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/door_process.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// A COMSPEC that leaves a mark in the door directory when it runs.
void WriteMarkingShell(const DoorDirectory& directory, DoorOptions& options) {
  directory.Write("shell.sh",
                  "#!/bin/sh\ntouch \"" + (directory.Path() / "shell-ran").string() + "\"\n");
  chmod((directory.Path() / "shell.sh").c_str(), 0755);
  options.environment.emplace_back("COMSPEC", (directory.Path() / "shell.sh").string());
}

// Past both title screens to the main menu.
void ReachMenu(DoorProcess& door) {
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  door.CallerTypes(" ");
  ASSERT_TRUE(door.WaitForCaller("SECOND TITLE SCREEN")) << door.Caller().Dump();
  door.CallerTypes(" ");
  ASSERT_TRUE(door.WaitForCaller("MAIN MENU BACKGROUND")) << door.Caller().Dump();
}

// The BBS runs the door on a pseudo-terminal that is its controlling terminal and its standard
// input and output, and names nothing else: a DOOR32.SYS of a telnet caller with no handle,
// and a DOOR.SYS naming COM1. The caller is served on that terminal, no console is taken, and
// every Alt key the caller types is only caller input: no shell, chat, hang-up or exit.
TEST(Launch, CallerOnTheDoorsOwnTerminalIsServedThereAndItsAltKeysAreOrdinaryInput) {
  const struct {
    const char* what;
    const char* file;
    std::string bytes;  // empty: a DOOR.SYS naming COM1
  } cases[] = {
      {"DOOR32.SYS, telnet, handle -1", "door32.sys",
       "2\n-1\n38400\nThe Night Owl\n142\nJANE DOE\njane\n30\n45\n1\n1\n"},
      {"DOOR.SYS on COM1:", "DOOR.SYS", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory directory("own-terminal");
    directory.WriteScreens();
    if (c.bytes.empty()) {
      directory.WriteDoorSys(c.file, 1, "JANE DOE", 45, true);
    } else {
      directory.Write(c.file, c.bytes);
    }
    directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / c.file).string());
    DoorOptions options;
    options.line = LineKind::StandardStreams;
    options.consoleUnset = true;
    WriteMarkingShell(directory, options);
    DoorProcess door(directory, options);
    ReachMenu(door);

    // Alt-J, Alt-H, Alt-X, Alt-C, Alt-minus, Alt-equals and a few more, as a terminal sends
    // them; none of their letters is a menu choice.
    door.CallerTypes(
        "\x1bj\x1bh\x1bx\x1b"
        "c\x1b-\x1b=\x1bq\x1bz\x1bJ\x1bH\x1bX");
    door.CallerTypes("I");  // the information screen shows the keys still reach the menu
    ASSERT_TRUE(door.WaitForCaller("Fast Topic Access!")) << door.Caller().Dump();
    EXPECT_TRUE(door.Running());
    EXPECT_FALSE(directory.Exists("shell-ran"));
    const std::string& seen = door.CallerBytes();
    EXPECT_EQ(seen.find("shelled to DOS"), std::string::npos);
    EXPECT_EQ(seen.find("Chat"), std::string::npos) << door.Caller().Dump();
    // No console was drawn on the caller's terminal: no status rows.
    EXPECT_EQ(seen.find("Jane Doe"), std::string::npos) << door.Caller().Dump();
    EXPECT_EQ(seen.find(" Pollwright"), std::string::npos) << door.Caller().Dump();
    door.CallerTypes(" R");
    EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  }
}

// A local session can still be a caller in disguise (a BBS writing comm type 0 for a remote
// caller): the controlling terminal is its console, but Alt-J there only says on the status
// row that the shell is not available. Started with no drop file at all, the sysop's own
// session on their terminal runs the shell.
TEST(Launch, ShellRunsOnlyOnTheTerminalOfASessionWithNoDropFile) {
  const struct {
    const char* what;
    bool dropFile;
    bool shellRuns;
  } cases[] = {
      {"DOOR32.SYS comm type 0", true, false},
      {"no drop file", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory directory("local-shell");
    directory.WriteScreens();
    directory.Write("door32.sys", "0\n-1\n0\nThe Night Owl\n1\nJANE DOE\njane\n30\n45\n1\n1\n");
    directory.WriteConfig("JOHN SYSOP", "Welcome!",
                          c.dropFile ? (directory.Path() / "door32.sys").string() : "");
    DoorOptions options;
    options.line = LineKind::StandardStreams;
    options.consoleUnset = true;
    WriteMarkingShell(directory, options);
    DoorProcess door(directory, options);
    // The console is drawn on the terminal the door was started on.
    ASSERT_TRUE(door.WaitForCaller("Local Mode")) << door.Caller().Dump() << door.Errors();
    door.CallerTypes("\x1bj");
    if (c.shellRuns) {
      EXPECT_TRUE(door.WaitFor([&] { return directory.Exists("shell-ran"); }))
          << door.Caller().Dump();
      // Back from the shell once the status rows, cleared for it, are drawn again.
      EXPECT_TRUE(door.WaitFor([&] {
        return door.Caller().RowText(25).find("Local Mode") != std::string::npos;
      })) << door.Caller().Dump();
    } else {
      EXPECT_TRUE(door.WaitForCaller("Shell not available here: name the console with --console"))
          << door.Caller().Dump();
      EXPECT_FALSE(directory.Exists("shell-ran"));
    }
    door.CallerTypes("\x1bx");
    EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  }
}

// What the program prints on standard output, and its exit status.
struct Printed {
  std::string output;
  int status = -1;
};

Printed RunDoorCommand(const std::string& arguments) {
  Printed printed;
  const std::string command = std::string(POLLWRIGHT_BINARY) + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return printed;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) printed.output.append(buffer, got);
  const int status = pclose(pipe);
  printed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return printed;
}

TEST(Launch, HelpFitsEightyColumnsAndSaysWhereTheGuideIs) {
  for (const char* help : {"--help", "-h"}) {
    const Printed printed = RunDoorCommand(help);
    EXPECT_EQ(printed.status, 0);
    std::size_t start = 0;
    while (start < printed.output.size()) {
      const std::size_t end = printed.output.find('\n', start);
      EXPECT_LT(end - start, 80u) << printed.output.substr(start, end - start);
      start = end + 1;
    }
    for (const char* named :
         {"--drop-file", "--node", "--path", "--line-fd", "--com", "--console", "--telnet",
          "--connect", "--run-dir", "--charset", "--version", "pollwright(1)", "README"}) {
      EXPECT_NE(printed.output.find(named), std::string::npos) << named;
    }
  }
  const Printed version = RunDoorCommand("-V");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("pollwright ", 0), 0u) << version.output;
}

// A bad command line is refused before anything is opened or written: one line naming the
// option and the fault, the usage hint, exit status 2. The sysop commands of this build say
// they are not available.
TEST(Launch, BadCommandLineAndSysopCommandsEndWithStatusTwoTouchingNothing) {
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--no-such-option"}, "pollwright: --no-such-option: unknown option"},
      {{"--line-fd", "socket"},
       "pollwright: --line-fd: \"socket\" is not a descriptor number or stdio\n"},
      {{"--charset", "latin1"}, "pollwright: --charset: \"latin1\" is neither cp437 nor utf8\n"},
      {{"--node"}, "pollwright: --node: the option needs a value\n"},
      {{"watch", "--bogus"}, "pollwright watch: --bogus: unexpected argument\n"},
      {{"nodes", "2"}, "pollwright nodes: 2: unexpected argument\n"},
      {{"poll", "frob"}, "pollwright poll: unknown command \"frob\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    DoorDirectory directory("bad-options");
    directory.WriteScreens();
    directory.WriteDoorSys("DOOR.SYS", 2, "JANE DOE", 45, true);
    directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
    DoorOptions options;
    options.arguments = c.arguments;
    DoorProcess door(directory, options);
    EXPECT_EQ(door.WaitForExit(), 2);
    const std::string errors = door.Errors();
    EXPECT_EQ(errors.rfind(c.says, 0), 0u) << errors;
    if (c.arguments.front().starts_with("-")) {
      EXPECT_NE(errors.find("Try 'pollwright --help'"), std::string::npos) << errors;
    }
    EXPECT_EQ(door.CallerBytes(), "");
    EXPECT_FALSE(directory.Exists("TOPICS.DAT"));
  }
}

// The way a BBS's command line names the call: the drop file as the argument (winning over
// the environment's), the node, and the door's directory while the door starts elsewhere
// (its configuration and screens are found there).
TEST(Launch, DropFileNodeAndDoorDirectoryFromTheCommandLine) {
  DoorDirectory directory("command-line");
  DoorDirectory elsewhere("started-here");
  directory.WriteScreens();
  directory.WriteDoorSys("DOOR.SYS", 2, "JANE DOE", 45, true);
  directory.WriteConfig("JOHN SYSOP", "Welcome!", "");
  DoorOptions options;
  options.startIn = elsewhere.Path();
  options.environment = {{"POLLWRIGHT_DROP_FILE", "/nonexistent/DORINFO1.DEF"}};
  options.arguments = {"-p", directory.Path().string(), "--node", "3",
                       (directory.Path() / "door.sys").string()};
  DoorProcess door(directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(door.WaitFor([&] {
    return door.Sysop().RowText(25).find("Jane Doe") != std::string::npos;
  })) << door.Sysop().Dump();
  door.HangUpLine();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
}

// A drop file that is missing and one the door cannot read are told apart on standard error,
// quoting the path as the sysop wrote it.
TEST(Launch, MissingAndUnknownDropFilesAreToldApartByThePathAsWritten) {
  const struct {
    const char* written;
    const char* says;
  } cases[] = {
      {"node1/Door.Sys", "node1/Door.Sys: not found\n"},
      {"node1/user.txt", "node1/user.txt: not a drop-file kind the door reads\n"},
  };
  for (const auto& c : cases) {
    DoorDirectory directory("drop-file-told");
    directory.WriteScreens();
    std::filesystem::create_directories(directory.Path() / "node1");
    directory.Write("node1/user.txt", "JANE DOE\r\n");
    directory.WriteConfig("JOHN SYSOP", "Welcome!", "");
    DoorOptions options;
    options.arguments = {c.written};
    DoorProcess door(directory, options);
    EXPECT_EQ(door.WaitForExit(), 0);
    EXPECT_NE(door.Errors().find(std::string(" not found or BBS type not recognized\n") + c.says),
              std::string::npos)
        << door.Errors();
  }
}

// A door directory the door cannot write into is said at start-up on standard error and on
// the status row, and the call goes on.
TEST(Launch, UnwritableDoorDirectoryIsToldAndTheCallGoesOn) {
  DoorDirectory directory("read-only");
  directory.WriteScreens();
  directory.WriteDoorSys("DOOR.SYS", 0, "JANE DOE", 45, true);
  directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
  DoorOptions options;
  options.line = LineKind::Socket;
  options.consoleForAnyUser = true;
  // Root may write anywhere: the door runs as nobody then.
  if (geteuid() == 0) {
    options.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  directory.Write(".door-stderr", "");  // made before the directory is closed to writing
  ASSERT_EQ(chmod(directory.Path().c_str(), 0555), 0);
  DoorProcess door(directory, options);
  EXPECT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(door.WaitForSysop("Door directory " + directory.Path().string() + " is not writable"))
      << door.Sysop().Dump();
  EXPECT_NE(door.Errors().find("Door directory " + directory.Path().string() +
                               " is not writable (Permission denied): no topic or vote can be "
                               "saved"),
            std::string::npos)
      << door.Errors();
  door.HangUpLine();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  chmod(directory.Path().c_str(), 0755);
}

}  // namespace
}  // namespace pollwright::testing
