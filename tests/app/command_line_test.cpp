// The command line and the environment read into the launch settings: each option and its
// variable, the option winning, the drop file as the argument, the numbers a BBS appends, the
// sysop commands, and the one line that names a bad option or value.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

namespace pollwright {
namespace {

// Feeds argument lists and made-up environments to ReadCommandLine and checks the CommandLine it
// returns: the action, the settings, the words left for a sysop command, or the error line. Read
// supplies a bare program name, which has no directory part and so leaves the door directory
// alone, and an empty environment unless a test gives one, so the variables of the machine running
// the tests play no part. Tests of good input check the action first and print the error if it is
// not the expected one. Bad input is covered by a table of exact messages.
CommandLine Read(const std::vector<std::string>& arguments, const Environment& environment = {}) {
  return ReadCommandLine("pollwright", arguments, environment);
}

TEST(CommandLine, NoArgumentsRunTheDoorAsBefore) {
  const CommandLine line = Read({});
  EXPECT_EQ(line.action, ProgramAction::RunDoor);
  const LaunchSettings& s = line.settings;
  // What was not given tests false instead of holding a default, so later code can tell the two
  // apart.
  EXPECT_FALSE(s.dropFile);
  EXPECT_FALSE(s.line);
  EXPECT_FALSE(s.node);
  EXPECT_TRUE(s.doorDirectory.empty());
  EXPECT_TRUE(s.comDevices.empty());
  // Unset is a state of its own, apart from None, which is what the value none gives.
  EXPECT_EQ(s.consoleSetting, ConsoleSetting::Unset);
  EXPECT_FALSE(s.telnet);
  EXPECT_FALSE(s.connect);
  EXPECT_EQ(s.charset, Charset::Cp437);
}

TEST(CommandLine, EveryOptionIsReadIntoTheSettings) {
  // The value of -p must name an existing directory or the command line is refused, so the test
  // uses one that is sure to be there.
  const std::string directory = std::filesystem::temp_directory_path().string();
  const CommandLine line = Read({"-n",
                                 "4",
                                 "-p",
                                 directory,
                                 "--line-fd",
                                 "5",
                                 "--com",
                                 "1=/dev/ttyUSB0",
                                 "--com",
                                 "3=/dev/pts/9",
                                 "--console",
                                 "/dev/pts/2",
                                 "--telnet",
                                 "--connect",
                                 "bbs.example:2323",
                                 "--run-dir",
                                 "/run/pollwright",
                                 "--charset",
                                 "utf8",
                                 "/sbbs/node4/door.sys"});
  ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
  const LaunchSettings& s = line.settings;
  ASSERT_TRUE(s.dropFile);
  EXPECT_EQ(s.dropFile->value, "/sbbs/node4/door.sys");
  EXPECT_EQ(s.node, 4);
  EXPECT_EQ(s.doorDirectory, directory);
  ASSERT_TRUE(s.line);
  // A single number serves as both descriptors of the pair, while stdio gives 0 and 1.
  EXPECT_EQ(s.line->descriptors, (LineDescriptors{5, 5}));
  EXPECT_EQ(s.line->origin, "--line-fd 5");
  ASSERT_EQ(s.comDevices.size(), 2u);
  EXPECT_EQ(s.comDevices.at(1).value, "/dev/ttyUSB0");
  // The origin keeps the option together with its value, and the map is keyed by port number, so
  // the entry for port 3 is found without port 2.
  EXPECT_EQ(s.comDevices.at(3).origin, "--com 3=/dev/pts/9");
  EXPECT_EQ(s.consoleSetting, ConsoleSetting::Device);
  EXPECT_EQ(s.console.value, "/dev/pts/2");
  EXPECT_EQ(s.console.origin, "--console");
  EXPECT_TRUE(s.telnet);
  EXPECT_EQ(s.connect, (ConnectTarget{"bbs.example", 2323}));
  EXPECT_EQ(s.runDirectory, "/run/pollwright");
  EXPECT_EQ(s.charset, Charset::Utf8);
}

TEST(CommandLine, VariablesStandInForOptionsNotGiven) {
  // The last four variables must be passed over without an error, although the same port 0 or an
  // empty device given with --com is refused.
  const Environment environment = {
      {"POLLWRIGHT_DROP_FILE", "/bbs/DOOR.SYS"},
      {"POLLWRIGHT_LINE_FD", "stdio"},
      {"POLLWRIGHT_COM2", "/dev/ttyS1"},
      {"POLLWRIGHT_CONSOLE", "none"},
      {"POLLWRIGHT_TELNET", "1"},
      {"POLLWRIGHT_CHARSET", "utf8"},
      {"POLLWRIGHT_COM", "/dev/no-port"},
      {"POLLWRIGHT_COM0", "/dev/no-port"},
      {"POLLWRIGHT_COMX", "/dev/no-port"},
      {"POLLWRIGHT_COM4", ""},
  };
  const CommandLine line = Read({}, environment);
  ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
  const LaunchSettings& s = line.settings;
  EXPECT_EQ(s.dropFile->value, "/bbs/DOOR.SYS");
  EXPECT_EQ(s.dropFile->origin, "POLLWRIGHT_DROP_FILE");
  EXPECT_EQ(s.line->descriptors, (LineDescriptors{0, 1}));
  EXPECT_EQ(s.line->origin, "POLLWRIGHT_LINE_FD=stdio");
  ASSERT_EQ(s.comDevices.size(), 1u) << "only POLLWRIGHT_COM<n>, n from 1 up, set to something";
  EXPECT_EQ(s.comDevices.at(2).origin, "POLLWRIGHT_COM2=/dev/ttyS1");
  EXPECT_EQ(s.consoleSetting, ConsoleSetting::None);
  EXPECT_TRUE(s.telnet);
  EXPECT_EQ(s.charset, Charset::Utf8);
}

TEST(CommandLine, AnOptionWinsOverItsVariableEvenABadOne) {
  // The descriptor and charset values here are bad and would be errors on their own; they must not
  // be looked at once the option is given.
  const Environment environment = {
      {"POLLWRIGHT_DROP_FILE", "/env/DOOR.SYS"}, {"POLLWRIGHT_LINE_FD", "not-a-number"},
      {"POLLWRIGHT_COM1", "/dev/ttyS0"},         {"POLLWRIGHT_CONSOLE", "/dev/pts/1"},
      {"POLLWRIGHT_CHARSET", "latin1"},
  };
  const CommandLine line = Read({"-d", "/opt/DOOR32.SYS", "--line-fd", "3", "--com",
                                 "1=/dev/ttyUSB1", "--console", "none", "--charset", "cp437"},
                                environment);
  ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
  const LaunchSettings& s = line.settings;
  EXPECT_EQ(s.dropFile->value, "/opt/DOOR32.SYS");
  EXPECT_EQ(s.line->descriptors, (LineDescriptors{3, 3}));
  // Both sources name port 1, so the option's device replaces the variable's.
  EXPECT_EQ(s.comDevices.at(1).value, "/dev/ttyUSB1");
  EXPECT_EQ(s.consoleSetting, ConsoleSetting::None);
  EXPECT_EQ(s.charset, Charset::Cp437);
}

TEST(CommandLine, HelpVersionAndSysopCommands) {
  EXPECT_EQ(Read({"--help"}).action, ProgramAction::Help);
  // Help is chosen even with other options and a drop file around it.
  EXPECT_EQ(Read({"--node", "2", "-h", "/bbs/DOOR.SYS"}).action, ProgramAction::Help);
  EXPECT_EQ(Read({"-V"}).action, ProgramAction::Version);
  // The command word picks the action and the words after it are handed on, while settings are
  // still read from the environment.
  const CommandLine watch = Read({"watch", "2"}, {{"POLLWRIGHT_CHARSET", "utf8"}});
  EXPECT_EQ(watch.action, ProgramAction::Watch);
  EXPECT_EQ(watch.arguments, std::vector<std::string>{"2"});
  EXPECT_EQ(watch.settings.charset, Charset::Utf8);
  EXPECT_EQ(Read({"nodes"}).action, ProgramAction::Nodes);
  // An option after the command word belongs to the command: --topic is passed on as it stands and
  // not refused as unknown.
  const CommandLine poll = Read({"poll", "close", "--topic", "3"});
  EXPECT_EQ(poll.action, ProgramAction::Poll);
  EXPECT_EQ(poll.arguments, (std::vector<std::string>{"close", "--topic", "3"}));
}

// One row of the table: the input and the whole error line it must give.
struct BadCase {
  std::vector<std::string> arguments;
  Environment environment;
  std::string error;
};

// Each row runs as a test of its own, so one wrong message does not hide the rest.
class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// The fault may lie in a variable too, and a sysop command such as nodes does not excuse it.
TEST_P(BadCommandLine, OneLineNamesTheOptionAndTheFault) {
  const CommandLine line = Read(GetParam().arguments, GetParam().environment);
  EXPECT_EQ(line.action, ProgramAction::BadCommandLine);
  EXPECT_EQ(line.error, GetParam().error);
}

// In the rows without options, two plain decimal numbers at the end are taken off first as NODE
// and SOCKET, and what is left may be one drop file. So "a.sys b.sys 1 5" fails on b.sys, and "1 2
// 3" fails on the 1 in front of the pair. "+3" does not count as a plain number, so "+3 5" has no
// pair: +3 becomes the drop file and 5 is one argument too many. 99999999999 is all digits and
// still forms a pair, but is too large for a descriptor.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{{"--frobnicate"}, {}, "--frobnicate: unknown option, or one that takes no value"},
        BadCase{{"-x"}, {}, "-x: unknown option"},
        BadCase{{"--telnet=1"}, {}, "--telnet=1: unknown option, or one that takes no value"},
        BadCase{{"--console"}, {}, "--console: the option needs a value"},
        BadCase{{"-n"}, {}, "-n: the option needs a value"},
        BadCase{{"-n", "0"}, {}, "-n/--node: \"0\" is not a node number (1 or more)"},
        BadCase{{"--node", "two"}, {}, "-n/--node: \"two\" is not a node number (1 or more)"},
        BadCase{{"-p", "/nonexistent/door"},
                {},
                "-p/--path: \"/nonexistent/door\" is not a directory: No such file or "
                "directory"},
        BadCase{{"--line-fd", "-1"}, {}, "--line-fd: \"-1\" is not a descriptor number or stdio"},
        BadCase{{"--com", "/dev/ttyS0"}, {}, "--com: \"/dev/ttyS0\" is not N=DEVICE"},
        BadCase{{"--com", "0=/dev/ttyS0"}, {}, "--com: \"0\" is not a port number (1 or more)"},
        BadCase{{"--com", "2="}, {}, "--com: no device is given for port 2"},
        BadCase{{"--console", ""},
                {},
                "--console: the console device is empty (give a device or none)"},
        BadCase{{"--connect", "bbs.example"}, {}, "--connect: \"bbs.example\" is not HOST:PORT"},
        BadCase{{"--connect", ":23"}, {}, "--connect: \":23\" names no host"},
        BadCase{
            {"--connect", "bbs:70000"}, {}, "--connect: \"70000\" is not a TCP port (1 to 65535)"},
        BadCase{{"--charset", "latin1"}, {}, "--charset: \"latin1\" is neither cp437 nor utf8"},
        BadCase{{"-d", ""}, {}, "-d/--drop-file: the drop-file path is empty"},
        BadCase{{"-d", "a.sys", "b.sys"},
                {},
                "b.sys: the drop file is already given by -d/--drop-file"},
        BadCase{{"a.sys", "b.sys"}, {}, "b.sys: unexpected argument"},
        BadCase{
            {"1", "2", "3"}, {}, "1: unexpected argument (a BBS appends two numbers, NODE SOCKET)"},
        BadCase{{"a.sys", "b.sys", "1", "5"}, {}, "b.sys: unexpected argument"},
        BadCase{{"3", "x"}, {}, "x: unexpected argument"},
        BadCase{{"+3", "5"}, {}, "5: unexpected argument"},
        BadCase{{"-d", "a.sys", "b.sys", "1", "5"},
                {},
                "b.sys: the drop file is already given by -d/--drop-file"},
        BadCase{{"0", "5"}, {}, "the BBS's NODE argument: \"0\" is not a node number (1 or more)"},
        BadCase{{"1", "99999999999"},
                {},
                "the BBS's SOCKET argument: \"99999999999\" is not a descriptor number"},
        BadCase{{},
                {{"POLLWRIGHT_LINE_FD", "socket"}},
                "POLLWRIGHT_LINE_FD: \"socket\" is not a descriptor number or stdio"},
        BadCase{
            {}, {{"POLLWRIGHT_TELNET", "yes"}}, "POLLWRIGHT_TELNET: \"yes\" is neither 1 nor 0"},
        BadCase{{"nodes"},
                {{"POLLWRIGHT_CHARSET", "ascii"}},
                "POLLWRIGHT_CHARSET: \"ascii\" is neither cp437 nor utf8"}));

// The numbers a BBS appends, `[DROPFILE] NODE SOCKET`: two decimal numbers at the end; one
// argument alone is always the drop file; -n/--node wins over NODE.
TEST(CommandLine, TwoNumbersAtTheEndAreTheBbssNodeAndSocket) {
  // The host fields keep what the BBS appended, while node is the number in force: "-n 9 3 7"
  // gives a host node of 3 and a node of 9. SOCKET may be 0, though NODE starts at 1.
  const struct {
    std::vector<std::string> arguments;
    std::optional<int> hostNode;  // empty: no host arguments
    int socket;
    std::optional<int> node;
    const char* dropFile;  // nullptr: none given
  } cases[] = {
      {{"3", "7"}, 3, 7, 3, nullptr},
      {{"/bbs/node3/door32.sys", "3", "7"}, 3, 7, 3, "/bbs/node3/door32.sys"},
      {{"-d", "/bbs/DOOR.SYS", "12", "0"}, 12, 0, 12, "/bbs/DOOR.SYS"},
      {{"-n", "9", "3", "7"}, 3, 7, 9, nullptr},
      {{"3", "7", "--node", "9"}, 3, 7, 9, nullptr},
      {{"7"}, std::nullopt, 0, std::nullopt, "7"},
      {{"--node", "2", "door.sys"}, std::nullopt, 0, 2, "door.sys"},
  };
  for (const auto& c : cases) {
    const CommandLine line = Read(c.arguments);
    // Set ahead of the checks so that each failure below names the arguments it came from.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
    const LaunchSettings& s = line.settings;
    // This has to stop the test on a mismatch, because the block below reads hostNode, which may
    // be empty.
    ASSERT_EQ(s.host.has_value(), c.hostNode.has_value());
    if (s.host) {
      EXPECT_EQ(s.host->node, *c.hostNode);
      EXPECT_EQ(s.host->socket, c.socket);
    }
    EXPECT_EQ(s.node, c.node);
    // Stops here for the same reason: the expected path may be a null pointer, which must not be
    // compared with a string.
    ASSERT_EQ(s.dropFile.has_value(), c.dropFile != nullptr);
    if (s.dropFile) {
      EXPECT_EQ(s.dropFile->value, c.dropFile);
    }
    EXPECT_FALSE(s.line) << "the line is chosen once the door has looked at its start";
  }
}

// Started with a BBS's NODE SOCKET and no -p, the door directory is the one of the program's
// path as started (a link in the door directory is not followed); a bare name leaves the
// current directory. Without NODE SOCKET the program's path changes nothing.
TEST(CommandLine, TheBbssFormTakesTheDoorDirectoryFromTheProgramsPath) {
  // The process number keeps test runs going on at the same time out of each other's directories.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("command-line-" + std::to_string(::getpid()));
  const std::filesystem::path doors = base / "doors" / "poll";
  // Only the directories are made, not the program file: the directory must exist, but the program
  // in it is not looked for.
  std::filesystem::create_directories(doors);
  const struct {
    std::string program;
    std::vector<std::string> arguments;
    std::filesystem::path doorDirectory;
  } cases[] = {
      {(doors / "pollwright").string(), {"1", "5"}, doors},
      {"pollwright", {"1", "5"}, {}},
      {"./pollwright", {"1", "5"}, "."},
      {(doors / "pollwright").string(), {"-p", base.string(), "1", "5"}, base},
      {(doors / "pollwright").string(), {"door.sys"}, {}},
  };
  for (const auto& c : cases) {
    // Calls ReadCommandLine directly, since Read always passes the same program name.
    const CommandLine line = ReadCommandLine(c.program, c.arguments, {});
    ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
    EXPECT_EQ(line.settings.doorDirectory, c.doorDirectory) << c.program;
  }
  // The directory "gone" is never made, so the derived door directory is refused as a bad -p would
  // be, with the program's path named as the source.
  const CommandLine missing = ReadCommandLine((base / "gone/pollwright").string(), {"1", "5"}, {});
  EXPECT_EQ(missing.action, ProgramAction::BadCommandLine);
  EXPECT_EQ(missing.error, "the program's directory (" + (base / "gone/pollwright").string() +
                               "): \"" + (base / "gone").string() +
                               "\" is not a directory: No such file or directory");
  std::filesystem::remove_all(base);
}

TEST(CommandLine, ConnectTakesABracketedAddress) {
  // The brackets separate the colons of an IPv6 address from the one before the port, and are not
  // kept in the host.
  const CommandLine line = Read({"--connect", "[::1]:2323"});
  ASSERT_EQ(line.action, ProgramAction::RunDoor) << line.error;
  EXPECT_EQ(line.settings.connect, (ConnectTarget{"::1", 2323}));
}

}  // namespace
}  // namespace pollwright
