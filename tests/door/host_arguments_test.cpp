// The door started the way some BBS software starts every door: its `command` path alone with
// the node and the caller's socket appended, `command NODE SOCKET`, no options and no
// environment of its own. The sysop links the program into the door directory and names the
// link; pollcfg.dat's third line finds each node's drop file through %N.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/door_process.h"
#include "support/program_run.h"
#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

// IAC WILL ECHO: the first of the telnet requests the door opens a raw connection with.
constexpr std::string_view kWillEcho = "\xff\xfb\x01";

// A DOOR32.SYS as such a BBS writes it for a telnet caller: comm type 2 and the socket's
// handle on line 2, whichever way it runs the door.
std::string Door32Sys(int socket, int node) {
  return "2\r\n" + std::to_string(socket) + "\r\n38400\r\nThe BBS\r\n42\r\nJANE DOE\r\njane\r\n" +
         "20\r\n45\r\n1\r\n" + std::to_string(node) + "\r\n";
}

// A door directory with the program linked into it, and the BBS's directory, where each node
// has its own drop file; pollcfg.dat names them through %N.
struct HostedDoor {
  DoorDirectory door{"hosted-door"};
  DoorDirectory bbs{"hosted-bbs"};
  DoorDirectory elsewhere{"hosted-cwd"};  // where the BBS starts the door: not its directory

  explicit HostedDoor(const std::vector<int>& nodes, int socket = 7) {
    door.WriteScreens();
    door.WriteConfig("JOHN SYSOP", "Welcome!", (bbs.Path() / "node%N/door32.sys").string());
    for (const int node : nodes) {
      fs::create_directories(bbs.Path() / ("node" + std::to_string(node)));
      bbs.Write("node" + std::to_string(node) + "/DOOR32.SYS", Door32Sys(socket, node));
    }
    fs::create_symlink(POLLWRIGHT_BINARY, Link());
  }
  fs::path Link() const { return door.Path() / "pollwright"; }

  // As the BBS starts it: the link, the arguments, nothing set in the environment for it.
  DoorOptions Options(std::vector<std::string> arguments) const {
    DoorOptions options;
    options.program = Link().string();
    options.arguments = std::move(arguments);
    options.startIn = elsewhere.Path();
    options.consoleUnset = true;
    return options;
  }

  // The console socket the running door serves for `node`, found under its run directory.
  bool ServesConsoleOfNode(int node) const {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(door.RuntimePath(), ignored)) {
      if (entry.path().filename() == "node-" + std::to_string(node) + ".sock") return true;
    }
    return false;
  }
};

// What is waiting on `fd` now, without waiting.
std::string Waiting(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// What arrives on `fd` within a short while.
std::string Arriving(int fd) {
  pollfd ready{fd, POLLIN, 0};
  poll(&ready, 1, 20);
  return Waiting(fd);
}

// With its standard input not a terminal, the door's line is SOCKET, a raw telnet connection:
// the title reaches the far end after the door's telnet requests. The node is NODE (the drop
// file of node<NODE>/ is the one found, and the console socket is that node's) unless
// -n/--node names another.
TEST(HostArguments, TheSocketIsARawTelnetLineAndTheNodeNamesTheDropFile) {
  const struct {
    std::vector<std::string> arguments;
    int node;
  } cases[] = {
      {{"3", "7"}, 3},
      {{"--node", "4", "3", "7"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    const HostedDoor hosted({c.node});
    DoorOptions options = hosted.Options(c.arguments);
    options.line = LineKind::Socket;
    options.socketNamed = false;
    options.socketDescriptor = 7;
    options.telnetCaller = true;
    DoorProcess door(hosted.door, options);
    ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
    EXPECT_EQ(door.CallerCommands().rfind(kWillEcho, 0), 0u);
    // The socket is offered once the first screen is out.
    EXPECT_TRUE(door.WaitFor([&] { return hosted.ServesConsoleOfNode(c.node); }));
    door.HangUpLine();
    EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  }
}

// On a pseudo-terminal the BBS made for it (its controlling terminal and standard input and
// output, the door leading its session), the caller is on that terminal, and the socket,
// open too and named in DOOR32.SYS, is neither read nor written. A terminal the door does not
// lead the session of is someone's own, never the line: there the door takes the socket.
TEST(HostArguments, OnTheBbsTerminalTheSocketIsLeftAloneAndOnAnyOtherTheSocketServes) {
  const struct {
    const char* what;
    std::vector<std::string> wrapper;
    bool onTerminal;
  } cases[] = {
      {"the door leads the terminal's session", {}, true},
      {"a shell leads it", {"/bin/sh", "-c", "\"$@\"; exit $?", "sh"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HostedDoor hosted({3});
    DoorOptions options = hosted.Options({"3", "7"});
    options.line = LineKind::StandardStreams;
    options.socketBeside = true;
    options.socketDescriptor = 7;
    options.wrapper = c.wrapper;
    DoorProcess door(hosted.door, options);
    ASSERT_EQ(send(door.SocketBeside(), "unread", 6, 0), 6);
    std::string atFarEnd;
    if (c.onTerminal) {
      ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN"))
          << door.Caller().Dump() << door.Errors();
      door.HangUpLine();
      EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
      EXPECT_EQ(Waiting(door.SocketBesideDoorEnd()), "unread");
      EXPECT_EQ(Waiting(door.SocketBeside()), "");
    } else {
      ASSERT_TRUE(
          WaitUntil([&] { return atFarEnd.find("FIRST TITLE SCREEN") != std::string::npos; },
                    [&] { atFarEnd += Arriving(door.SocketBeside()); }))
          << atFarEnd << door.Errors();
      EXPECT_EQ(atFarEnd.rfind(kWillEcho, 0), 0u);
      door.Pump();
      EXPECT_EQ(door.CallerBytes(), "") << "nothing on the terminal";
      shutdown(door.SocketBeside(), SHUT_RDWR);
      EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
    }
  }
}

// What the door cannot start with is told on standard error, naming the door directory it
// took from the program's path, and nothing reaches the caller: no pollcfg.dat there, or one
// that names no drop file (a local session would serve nobody).
TEST(HostArguments, AConfigurationItCannotUseIsToldWithTheDirectory) {
  const struct {
    const char* what;
    bool config;
    std::string says;
  } cases[] = {
      {"no pollcfg.dat", false, "Cannot read the configuration file \"pollcfg.dat\" in {DOOR}: "},
      {"no drop file", true,
       "No drop file for the BBS's caller: pollcfg.dat's third line is empty\n"
       "Give the drop file's path there; %N is the node, e.g. /bbs/node%N/door32.sys\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HostedDoor hosted({3});
    if (c.config) {
      hosted.door.WriteConfig("JOHN SYSOP", "Welcome!", "");
    } else {
      fs::remove(hosted.door.Path() / "pollcfg.dat");
    }
    DoorOptions options = hosted.Options({"3", "7"});
    options.line = LineKind::Socket;
    options.socketNamed = false;
    options.socketDescriptor = 7;
    DoorProcess door(hosted.door, options);
    EXPECT_EQ(door.WaitForExit(), 1);
    std::string says = c.says;
    if (const std::size_t at = says.find("{DOOR}"); at != std::string::npos) {
      says.replace(at, 6, hosted.door.Path().string());
    }
    EXPECT_NE(door.Errors().find(says), std::string::npos) << door.Errors();
    EXPECT_EQ(door.CallerBytes(), "");
  }
}

// A host form the door cannot take is refused before anything is opened: one line naming
// what is wrong, status 2.
TEST(HostArguments, BadFormsAreRefusedWithStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"3", "250"}, "pollwright: the BBS's SOCKET argument (250): descriptor 250 is not open\n"},
      {{"1", "2", "3"},
       "pollwright: 1: unexpected argument (a BBS appends two numbers, NODE SOCKET)\n"},
      {{"3", "x"}, "pollwright: x: unexpected argument\n"},
      {{"0", "7"}, "pollwright: the BBS's NODE argument: \"0\" is not a node number (1 or more)\n"},
  };
  const HostedDoor hosted({1, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> command{hosted.Link().string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunProgram(command, hosted.elsewhere.Path());
    EXPECT_EQ(result.exitStatus, 2) << Describe(result);
    EXPECT_EQ(result.errors.rfind(c.says, 0), 0u) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(hosted.door.Exists("TOPICS.DAT"));
  }
}

}  // namespace
}  // namespace pollwright::testing
