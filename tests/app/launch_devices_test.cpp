// Which line serves the caller, and which console the sysop gets, from the launch settings
// and the drop file: the first match of the line order, standard input and output for any
// remote caller named nothing else, and a console (and shell) only where the sysop chose it.
#include "app/launch_devices.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

// These tests choose a caller's line, the sysop's console and the shell permission from plain
// values and compare the outcome. Settings and WithConsole build the launch side, and the
// DropFileLine constants stand for the drop file side. Both go into ChooseLine for the line alone,
// or into ChooseDevices for line, console and shell together. DevicesForStop takes the launch
// settings alone, as a stop may come before a drop file is read.
LaunchSettings Settings(bool lineFd, bool connect, bool com2) {
  LaunchSettings s;
  if (lineFd) s.line = GivenLine{{7, 7}, "--line-fd 7"};
  if (connect) s.connect = ConnectTarget{"bbs", 2323};
  if (com2) s.comDevices[2] = GivenText{"/dev/ttyUSB0", "--com 2=/dev/ttyUSB0"};
  return s;
}

// One row of the order table: two inputs, then the expected kind of line and the text that tells
// the sysop where it came from. Checking the origin as well separates rows that share
// LineSource::Descriptors, such as a named descriptor, a drop file handle and standard input and
// output.
struct LineCase {
  const char* name;
  LaunchSettings settings;
  DropFileLine dropFile;
  LineSource source;
  std::string origin;
};

class LineOrder : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOrder, FirstMatchWins) {
  const LineCase& c = GetParam();
  const LineChoice line = ChooseLine(c.settings, c.dropFile);
  EXPECT_EQ(line.source, c.source);
  EXPECT_EQ(line.origin, c.origin);
}

// The members are whether there is a drop file, its port number, and a socket handle if it gave
// one. Port 0 with a drop file present means a local session.
constexpr DropFileLine kNoDropFile{false, 0, std::nullopt};
constexpr DropFileLine kLocal{true, 0, std::nullopt};
constexpr DropFileLine kCom2{true, 2, std::nullopt};
// Port 1 comes with handle 5, so a test can tell the handle's choice from one made by port number.
constexpr DropFileLine kHandle5{true, 1, 5};

// The first four rows take away the winner each time: with everything set --line-fd wins, without
// it the handle, without a handle the connection, without a connection the device. Port 1 then
// finds no device, because only comDevices[2] is filled, and falls back to standard input and
// output. The last two rows keep --line-fd set and still expect no line, so a local or absent drop
// file overrides every launch setting. The names become GoogleTest case names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LineOrder,
    ::testing::Values(LineCase{"LineOptionFirst", Settings(true, true, true), kHandle5,
                               LineSource::Descriptors, "--line-fd 7"},
                      LineCase{"ThenTheDoor32Handle", Settings(false, true, true), kHandle5,
                               LineSource::Descriptors, "DOOR32.SYS line 2 (5)"},
                      LineCase{"ThenAConnection", Settings(false, true, true), kCom2,
                               LineSource::Connect, "--connect bbs:2323"},
                      LineCase{"ThenTheNamedDevice", Settings(false, false, true), kCom2,
                               LineSource::SerialDevice, "--com 2=/dev/ttyUSB0"},
                      LineCase{"OnlyTheDeviceOfTheDropFilesPort", Settings(false, false, true),
                               DropFileLine{true, 1, std::nullopt}, LineSource::Descriptors,
                               "standard input and output"},
                      LineCase{"RemoteWithNothingNamedIsStandardIo", Settings(false, false, false),
                               kCom2, LineSource::Descriptors, "standard input and output"},
                      LineCase{"LocalDropFileHasNoLine", Settings(true, false, true), kLocal,
                               LineSource::None, ""},
                      LineCase{"NoDropFileHasNoLine", Settings(true, true, true), kNoDropFile,
                               LineSource::None, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Standard input and output is the one choice here with two different descriptors; a handle of 5
// is both read and written, giving {5, 5}.
TEST(LineOrder, StandardIoIsReadFromZeroAndWrittenToOne) {
  const LineChoice line = ChooseLine(LaunchSettings{}, kCom2);
  EXPECT_EQ(line.descriptors, (LineDescriptors{0, 1}));
  EXPECT_EQ(ChooseLine(LaunchSettings{}, kHandle5).descriptors, (LineDescriptors{5, 5}));
}

// The device is filled in only for ConsoleSetting::Device, so the other settings are tested
// without a leftover name.
LaunchSettings WithConsole(ConsoleSetting setting) {
  LaunchSettings s;
  s.consoleSetting = setting;
  if (setting == ConsoleSetting::Device) s.console = GivenText{"/dev/pts/4", "POLLWRIGHT_CONSOLE"};
  return s;
}

// With these settings kCom2 selects the connection and kHandle5 the descriptor, so the flag is
// checked on two kinds of line. A local session must report false even when the setting is true.
TEST(LineOrder, TelnetGoesWithWhicheverLineServesTheCaller) {
  for (const bool telnet : {false, true}) {
    LaunchSettings settings = Settings(false, true, true);
    settings.telnet = telnet;
    for (const DropFileLine& dropFile : {kCom2, kHandle5}) {
      EXPECT_EQ(ChooseDevices(settings, dropFile).line.telnet, telnet);
    }
    EXPECT_FALSE(ChooseDevices(settings, kLocal).line.telnet) << "a local session has no line";
  }
}

TEST(ConsoleChoice, NamedWhenGivenElseTheControllingTerminalOfALocalSessionOnly) {
  const struct {
    const char* name;
    ConsoleSetting setting;
    DropFileLine dropFile;
    ConsoleSource console;
    bool shell;
  } cases[] = {
      {"named, remote caller", ConsoleSetting::Device, kCom2, ConsoleSource::NamedDevice, true},
      {"named, local", ConsoleSetting::Device, kLocal, ConsoleSource::NamedDevice, true},
      {"none", ConsoleSetting::None, kNoDropFile, ConsoleSource::None, false},
      {"unset, remote caller", ConsoleSetting::Unset, kCom2, ConsoleSource::None, false},
      {"unset, handle", ConsoleSetting::Unset, kHandle5, ConsoleSource::None, false},
      // A local drop file may be a BBS's way of running a remote caller: no shell.
      {"unset, local drop file", ConsoleSetting::Unset, kLocal, ConsoleSource::ControllingTerminal,
       false},
      {"unset, no drop file", ConsoleSetting::Unset, kNoDropFile,
       ConsoleSource::ControllingTerminal, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchDevices devices = ChooseDevices(WithConsole(c.setting), c.dropFile);
    EXPECT_EQ(devices.console.source, c.console);
    EXPECT_EQ(devices.shellAllowed, c.shell);
  }
  const LaunchDevices named = ChooseDevices(WithConsole(ConsoleSetting::Device), kCom2);
  EXPECT_EQ(named.console.device, "/dev/pts/4");
  EXPECT_EQ(named.console.origin, "POLLWRIGHT_CONSOLE");
}

// DevicesForStop differs from ChooseDevices with no drop file: an unset console gives None here,
// where the other would take the controlling terminal.
TEST(ConsoleChoice, AStopBeforeTheSessionShowsOnANamedConsoleOnly) {
  EXPECT_EQ(DevicesForStop(WithConsole(ConsoleSetting::Device)).console.source,
            ConsoleSource::NamedDevice);
  EXPECT_EQ(DevicesForStop(WithConsole(ConsoleSetting::Unset)).console.source, ConsoleSource::None);
  EXPECT_EQ(DevicesForStop(WithConsole(ConsoleSetting::Unset)).line.source, LineSource::None);
}

}  // namespace
}  // namespace pollwright
