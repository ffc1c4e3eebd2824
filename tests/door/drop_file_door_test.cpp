// The real door started with each kind of drop file: the caller's name, speed and minutes on
// the sysop's status row, the line the file names opened (a pseudo-terminal as the serial port,
// or the BBS's socket at the descriptor the file gives), local sessions, callers without ANSI,
// and the drop files the door refuses before it sends a byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/door_process.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(POLLWRIGHT_SOURCE_DIR) / "tests" / "dropfile" / "fixtures";

std::string Fixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.empty()) ADD_FAILURE() << "fixture " << name << " missing";
  return bytes;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Replaces line `number` (from 1) of a drop file, keeping the file's own line ends.
std::string WithLine(std::string bytes, int number, const std::string& text) {
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) start = bytes.find('\n', start) + 1;
  const std::size_t end = bytes.find_first_of("\r\n", start);
  return bytes.replace(start, end - start, text);
}

// The first `count` lines of a drop file.
std::string FirstLines(const std::string& bytes, int count) {
  std::size_t end = 0;
  for (int line = 0; line < count; ++line) end = bytes.find('\n', end) + 1;
  return bytes.substr(0, end);
}

// The binary kind's record as the BBS writes it: a caller on COM2 at 9600 with graphics and
// 300 minutes left (two bytes, low first, so the high byte counts).
std::string PcboardRecord() {
  std::string record(128, ' ');
  const auto put = [&record](std::size_t position, std::string_view text) {
    record.replace(position - 1, text.size(), text);
  };
  // Display, printer, page bell, alarm, sysop flag, error corrected, graphics.
  put(1, "-1 0-1 0 -1Y");
  put(13, "A38400");                    // node chat, speed to the modem
  put(19, "9600 ");                     // the caller's speed
  put(24, std::string("\x8e\x00", 2));  // user record number
  put(26, "ANN-MARIE");
  put(41, "TULIPS");
  put(53, std::string("\x0c\x00\x05\x00", 4));  // minutes on, prior use
  put(57, "13:05");
  put(62, std::string("\x3c\x00\x00\x02", 4));  // time and download limits
  put(85, "ANN-MARIE LEE");
  put(110, std::string("\x2c\x01", 2));  // 300 minutes left
  put(112, std::string("\x01", 1));      // node
  put(113, "04:00");
  put(126, "2");
  return record;
}

// Where the door finds its caller.
struct Line {
  int serialPort = 0;  // a pseudo-terminal as POLLWRIGHT_COM<n>; 0: a socket instead
  int descriptor = 3;  // the socket's descriptor number in the door
  bool named = true;   // POLLWRIGHT_LINE_FD names the socket
};

DoorOptions OptionsFor(const Line& line) {
  DoorOptions options;
  if (line.serialPort > 0) {
    options.line = LineKind::SerialPty;
    options.port = line.serialPort;
    return options;
  }
  options.line = LineKind::Socket;
  options.socketDescriptor = line.descriptor;
  options.socketNamed = line.named;
  return options;
}

// A door directory with the screens, the drop file at `onDisk` (below the directory, in the
// case the BBS wrote it) and "pollcfg.dat" naming it as `configPath` says.
struct DropFileDoor {
  DropFileDoor(const std::string& onDisk, std::string_view bytes, const std::string& configPath)
      : directory("dropfile-door") {
    directory.WriteScreens();
    fs::create_directories((directory.Path() / onDisk).parent_path());
    directory.Write(onDisk, bytes);
    dropFilePath = (directory.Path() / configPath).string();
    directory.WriteConfig("JOHN SYSOP", "Welcome!", dropFilePath);
  }
  DoorDirectory directory;
  std::string dropFilePath;  // as pollcfg.dat names it
};

// `text` padded with blanks to `width`.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Waits until status row 25 shows the name at column 2, the connection text at column 42 and
// the minutes field at column 72, each field alone up to the next.
::testing::AssertionResult ShowsStatusRow(DoorProcess& door, const std::string& name,
                                          const std::string& connection,
                                          const std::string& minutes) {
  // The minutes field runs to the right-hand edge and is cut there.
  const std::string minutesField = std::string(" " + minutes + " min.").substr(0, 9);
  const auto shown = [&] {
    const std::string row = door.Sysop().RowText(25);
    return row.substr(1, 40) == Padded(name, 40) && row.substr(41, 30) == Padded(connection, 30) &&
           row.substr(71, 9) == Padded(minutesField, 9);
  };
  if (door.WaitFor(shown)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected \"" << name << "\" at 2, \"" << connection
                                       << "\" at 42, \"" << minutesField << "\" at 72 on row 25\n"
                                       << door.Sysop().Dump() << door.Errors();
}

// Whether the process holds a descriptor open on `file`.
bool HoldsOpen(pid_t pid, const fs::path& file) {
  std::error_code error;
  for (const fs::directory_entry& fd :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    if (fs::read_symlink(fd.path(), error) == file) return true;
  }
  return false;
}

struct CallCase {
  const char* what;
  std::string onDisk;
  std::string bytes;
  std::string configPath;
  Line line;
  std::string name;
  std::string speed;
  std::string minutes;
};

// Starts the door, checks the caller receives the title screen on the line the drop file
// names and the status row shows the caller, then ends the call with the sysop's Alt-X. The
// drop file is the BBS's: closed once read and left as it was.
void ExpectRemoteCall(const CallCase& c) {
  SCOPED_TRACE(c.what);
  DropFileDoor setup(c.onDisk, c.bytes, c.configPath);
  DoorProcess door(setup.directory, OptionsFor(c.line));
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(ShowsStatusRow(door, c.name, c.speed, c.minutes));
  EXPECT_FALSE(HoldsOpen(door.Pid(), setup.directory.Path() / c.onDisk));
  door.SysopTypes("\x1bx");  // Alt-X
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  EXPECT_EQ(setup.directory.Read(c.onDisk), c.bytes);
}

TEST(DropFileDoor, EachKindShowsItsCallerAndOpensTheLineItNames) {
  const CallCase cases[] = {
      {"DORINFO",
       "dorinfo1.def",
       Fixture("dorinfo/DORINFO1.DEF"),
       "DORINFO1.DEF",
       {.serialPort = 2},
       "Mary O'Brien",
       "19200 BAUD,N,8,1",
       "45"},
      // Lower-case names on disk, an upper-case path in the configuration.
      {"DOOR.SYS",
       "node1/door.sys",
       Fixture("node1/door.sys"),
       "NODE1/DOOR.SYS",
       {.serialPort = 1},
       "Mary O'Brien",
       "38400 Baud",
       "45"},
      {"INFO.BBS",
       "INFO.BBS",
       WithLine(Fixture("info/INFO.BBS"), 3, "3"),
       "INFO.BBS",
       {.serialPort = 3},
       "Mary O'Brien",
       "9600",
       "60"},
      {"CALLINFO.BBS",
       "callinfo.bbs",
       Fixture("callinfo/callinfo.bbs"),
       "CALLINFO.BBS",
       {.serialPort = 2},
       "Mary O'Brien",
       "2400 Baud",
       "45"},
      {"SF...DAT",
       "SFDOORS.DAT",
       WithLine(Fixture("sf/SFDOORS.DAT"), 6, "7"),
       "SFDOORS.DAT",
       {.serialPort = 7},
       "Mary O'Brien",
       "2400 Baud",
       "45"},
      {"CHAIN.TXT",
       "chain.txt",
       Fixture("chain/chain.txt"),
       "CHAIN.TXT",
       {.serialPort = 1},
       "Mary O'Brien",
       "38400 Baud",
       "90"},
      {"PCBOARD",
       "PCBOARD.SYS",
       PcboardRecord(),
       "PCBOARD.SYS",
       {.serialPort = 2},
       "Ann-Marie Lee",
       "9600",
       "300"},
      // Comm type 2, handle 5: the BBS's socket at descriptor 5, named by nothing else.
      {"DOOR32.SYS",
       "door32.sys",
       Fixture("door32/door32.sys"),
       "DOOR32.SYS",
       {.serialPort = 0, .descriptor = 5, .named = false},
       "Mary O'Brien",
       "38400 Baud (Fossil)",
       "45"},
  };
  for (const CallCase& c : cases) ExpectRemoteCall(c);
}

TEST(DropFileDoor, Door32SysChoosesTheLineItsHandleNames) {
  const std::string telnet = Fixture("door32/door32.sys");
  const CallCase cases[] = {
      // A serial connection handed on as a descriptor, like a telnet one.
      {"comm type 1",
       "DOOR32.SYS",
       WithLine(WithLine(telnet, 1, "1"), 2, "6"),
       "DOOR32.SYS",
       {.serialPort = 0, .descriptor = 6, .named = false},
       "Mary O'Brien",
       "38400 Baud (Fossil)",
       "45"},
      // The BBS's own POLLWRIGHT_LINE_FD wins over the handle in the file.
      {"explicit descriptor wins",
       "DOOR32.SYS",
       telnet,
       "DOOR32.SYS",
       {.serialPort = 0, .descriptor = 3, .named = true},
       "Mary O'Brien",
       "38400 Baud (Fossil)",
       "45"},
      // Comm type 0 on a door run with a line descriptor: the caller is on that descriptor.
      {"comm type 0 with a line descriptor",
       "DOOR32.SYS",
       Fixture("local32/DOOR32.SYS"),
       "DOOR32.SYS",
       {.serialPort = 0, .descriptor = 3, .named = true},
       "John Sysop",
       "0 Baud (Fossil)",
       "1440"},
  };
  for (const CallCase& c : cases) ExpectRemoteCall(c);
}

TEST(DropFileDoor, Door32SysHandleServesTheCallerWhenTheLineSettingIsEmpty) {
  // A BBS that exports POLLWRIGHT_LINE_FD empty names no line: the handle in the file counts.
  DropFileDoor setup("door32.sys", Fixture("door32/door32.sys"), "DOOR32.SYS");
  DoorOptions options = OptionsFor({.serialPort = 0, .descriptor = 5, .named = false});
  options.environment = {{"POLLWRIGHT_LINE_FD", ""}};
  DoorProcess door(setup.directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(ShowsStatusRow(door, "Mary O'Brien", "38400 Baud (Fossil)", "45"));
  door.HangUpLine();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
}

TEST(DropFileDoor, DropFileNamedByTheEnvironmentInsteadOfTheConfiguration) {
  DropFileDoor setup("node2/chain.txt", Fixture("chain32/CHAIN.TXT"), "NODE1/DORINFO1.DEF");
  DoorOptions options;
  options.port = 2;
  options.environment = {
      {"POLLWRIGHT_DROP_FILE", (setup.directory.Path() / "node2/Chain.Txt").string()}};
  DoorProcess door(setup.directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(ShowsStatusRow(door, "Mary O'Brien", "14400 Baud", "59"));
  door.HangUpLine();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
}

TEST(DropFileDoor, LocalDropFilesGiveALocalSessionAndLeaveThePortAlone) {
  const struct {
    const char* what;
    std::string onDisk;
    std::string bytes;
    std::string name;
    std::string minutes;
  } cases[] = {
      {"INFO.BBS local flag", "INFO.BBS", WithLine(Fixture("info/INFO.BBS"), 5, "TRUE"),
       "Mary O'Brien", "60"},
      {"DOOR32.SYS comm type 0", "DOOR32.SYS", Fixture("local32/DOOR32.SYS"), "John Sysop", "1440"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileDoor setup(c.onDisk, c.bytes, c.onDisk);
    // COM1 is there, as both files would name it for a remote caller.
    DoorOptions options;
    options.port = 1;
    DoorProcess door(setup.directory, options);
    ASSERT_TRUE(door.WaitForSysop("FIRST TITLE SCREEN")) << door.Sysop().Dump() << door.Errors();
    EXPECT_TRUE(ShowsStatusRow(door, c.name, "Local Mode", c.minutes));
    door.SysopTypes("\x1bx");
    EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
    EXPECT_EQ(door.CallerBytes(), "");
  }
}

TEST(DropFileDoor, CallerWithoutAnsiIsToldSoAndReturnedToTheBbs) {
  // A Linux BBS's LF-only DOOR.SYS on standard input/output: port 0, no graphics ("NG").
  DropFileDoor setup("door.sys", Fixture("linux/door.sys"), "DOOR.SYS");
  DoorOptions options;
  options.line = LineKind::Socket;
  DoorProcess door(setup.directory, options);
  ASSERT_TRUE(door.WaitForCaller("Press a key...")) << door.Caller().Dump() << door.Errors();
  EXPECT_TRUE(door.Caller().Contains("Sorry, ANSI only..."));
  EXPECT_TRUE(ShowsStatusRow(door, "Sam Kowalski", "115200 Baud (Fossil)", "120"));
  EXPECT_TRUE(door.Running());
  door.CallerTypes("x");
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  EXPECT_EQ(door.CallerBytes().find("TITLE SCREEN"), std::string::npos);
  EXPECT_EQ(door.CallerBytes().find('\x1b'), std::string::npos)
      << "no colour codes for a plain caller";
}

// The door stops before it opens the line: the message after an empty line on standard error
// and on the cleared console (cut at its right-hand edge), its exit status, and no byte sent.
void ExpectRefusal(DropFileDoor& setup, const std::string& message, int exitStatus) {
  DoorProcess door(setup.directory);  // a pseudo-terminal as COM2, as the files name it
  EXPECT_EQ(door.WaitForExit(), exitStatus) << door.Errors();
  EXPECT_NE(door.Errors().find("\n" + message + "\n"), std::string::npos)
      << "expected: " << message << "\nstandard error: " << door.Errors();
  EXPECT_EQ(door.Sysop().RowText(1), std::string(80, ' ')) << door.Sysop().Dump();
  EXPECT_EQ(door.Sysop().RowText(2).substr(0, 80), (message + std::string(80, ' ')).substr(0, 80))
      << door.Sysop().Dump();
  EXPECT_EQ(door.CallerBytes(), "");
}

TEST(DropFileDoor, MissingOrUnrecognisedDropFileIsRefusedWithExitStatusZero) {
  const std::string dorinfo = Fixture("dorinfo/DORINFO1.DEF");
  const struct {
    const char* what;
    std::string onDisk;      // the file that is there
    std::string configPath;  // the file pollcfg.dat names, as it spells it
  } cases[] = {
      {"missing", "node1/dorinfo1.def", "node1/dorinfo2.def"},
      {"missing directory", "node1/dorinfo1.def", "node9/dorinfo1.def"},
      {"unrecognised name", "user.txt", "user.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileDoor setup(c.onDisk, dorinfo, c.configPath);
    ExpectRefusal(
        setup, "ERROR: " + UpperCase(setup.dropFilePath) + " not found or BBS type not recognized",
        0);
  }
}

TEST(DropFileDoor, DropFileEndingEarlyStopsTheDoorNamingTheFile) {
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"DOOR.SYS", "DOOR.SYS", FirstLines(Fixture("node1/door.sys"), 15),
       " ends at line 15; line 19 (minutes left) is needed"},
      {"CHAIN.TXT", "CHAIN.TXT", FirstLines(Fixture("chain/chain.txt"), 20),
       " ends at line 20; line 21 (com port) is needed"},
      {"PCBOARD", "PCBOARD.SYS", PcboardRecord().substr(0, 100),
       " is 100 bytes long; bytes 85 to 109 (user name) are needed"},
      {"DOOR32.SYS", "DOOR32.SYS", FirstLines(Fixture("door32/door32.sys"), 8),
       " ends at line 8; line 9 (minutes left) is needed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileDoor setup(c.name, c.bytes, c.name);
    ExpectRefusal(setup, setup.dropFilePath + c.reason, 1);  // the path as written
  }
}

// The directories the door opened to list them before it opened its first title screen, from
// an strace log of its openat calls.
std::vector<std::string> DirectoriesListedBeforeTitle(const fs::path& log) {
  std::ifstream in(log);
  std::vector<std::string> listed;
  std::string line;
  while (std::getline(in, line) && line.find("title.dat") == std::string::npos) {
    if (line.find("O_DIRECTORY") == std::string::npos) continue;
    const std::size_t open = line.find('"') + 1;
    listed.push_back(line.substr(open, line.find('"', open) - open));
  }
  return listed;
}

TEST(DropFileDoor, StartUpListsOnlyTheDropFilesOwnDirectory) {
  // The BBS names the file in upper case, so it is looked for without regard to case; the
  // directories above it exist as written and are taken without reading any of them.
  DropFileDoor setup("bbs/node1/door.sys", Fixture("node1/door.sys"), "bbs/node1/DOOR.SYS");
  const fs::path log = setup.directory.Path() / "openat.log";
  DoorOptions options = OptionsFor(Line{});
  // The leak check cannot run under a tracer.
  options.wrapper = {"/usr/bin/env",   "ASAN_OPTIONS=detect_leaks=0",
                     "strace",         "-fqq",
                     "-etrace=openat", "-o" + log.string()};
  DoorProcess door(setup.directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  door.SysopTypes("\x1bx");  // Alt-X
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  EXPECT_EQ(DirectoriesListedBeforeTitle(log),
            std::vector<std::string>{(setup.directory.Path() / "bbs" / "node1").string()});
}

}  // namespace
}  // namespace pollwright::testing
