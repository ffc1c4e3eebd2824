// The installed door, run from where `make install` and the Debian package put it: it says
// its version and usage, holds its console module, manual page, sample directory, guides and
// example units, and runs a local session (its console through that module) in a copy of the
// sample directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "install/installed_tree.h"
#include "install/read_file.h"
#include "support/door_process.h"
#include "support/program_run.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

class InstalledDoor : public ::testing::TestWithParam<InstalledTree> {};

TEST_P(InstalledDoor, PrintsTheProjectVersion) {
  const ProgramResult result = RunProgram({GetParam().Program().string(), "--version"});
  ASSERT_EQ(result.exitStatus, 0) << Describe(result);
  EXPECT_EQ(result.output, "pollwright " POLLWRIGHT_VERSION "\n");
}

std::set<std::string> LongOptionsIn(const std::string& text) {
  std::set<std::string> options;
  const std::regex longOption("(--[a-z][a-z-]+)");
  for (std::sregex_iterator m(text.begin(), text.end(), longOption), end; m != end; ++m) {
    options.insert((*m)[1]);
  }
  return options;
}

// Every option of the manual page is in the usage, and every option the usage names is on
// the page, so neither can lose one.
TEST_P(InstalledDoor, HelpNamesTheOptionsOfTheManualPage) {
  const ProgramResult result = RunProgram({GetParam().Program().string(), "--help"});
  ASSERT_EQ(result.exitStatus, 0) << Describe(result);
  const std::string page = ReadTextFile(fs::path(POLLWRIGHT_SOURCE_DIR) / "docs/pollwright.1.md");
  const std::size_t start = page.find("## OPTIONS");
  const std::string options = page.substr(start, page.find("## COMMANDS") - start);
  const std::set<std::string> documented = LongOptionsIn(options);
  ASSERT_TRUE(documented.contains("--drop-file")) << options;
  const std::set<std::string> usage = LongOptionsIn(result.output);
  for (const std::string& option : documented) {
    EXPECT_TRUE(usage.contains(option)) << option << " is not in the usage:\n" << result.output;
  }
  const std::set<std::string> onThePage = LongOptionsIn(page);
  for (const std::string& option : usage) {
    EXPECT_TRUE(onThePage.contains(option)) << option << " is not on the manual page";
  }
}

TEST_P(InstalledDoor, HoldsTheManualPageSampleDirectoryGuidesAndUnits) {
  const InstalledTree& tree = GetParam();
  const std::vector<fs::path> expected = {
      tree.ManualPage(),
      tree.Module(),
      tree.Shared() / "demo/pollcfg.dat",
      tree.Shared() / "demo/title.dat",
      tree.Shared() / "demo/title2.dat",
      tree.Shared() / "demo/main.dat",
      tree.Shared() / "guest/DOOR32.SYS",
      tree.Documents() / "README.md",
      tree.Documents() / "synchronet.md",
      tree.Documents() / "mystic.md",
      tree.Documents() / "enigma.md",
      tree.Documents() / "talisman.md",
      tree.Documents() / "wwiv.md",
      tree.Documents() / "magicka.md",
      tree.Documents() / "telnet-service.md",
      tree.Documents() / "examples/systemd/pollwright-telnet.socket",
      tree.Documents() / "examples/systemd/pollwright-telnet@.service"};
  for (const fs::path& file : expected) EXPECT_TRUE(fs::is_regular_file(file)) << file;
  EXPECT_EQ(fs::status(tree.Program()).permissions() & fs::perms::others_exec,
            fs::perms::others_exec);
}

// The libraries a file names as NEEDED, as `readelf -d` lists them.
std::string NeededLibraries(const fs::path& file) {
  const ProgramResult result = RunProgram({"readelf", "-d", file.string()});
  EXPECT_EQ(result.exitStatus, 0) << Describe(result);
  std::string needed;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(NEEDED)") != std::string::npos) needed += line.substr(line.find('[')) + "\n";
  }
  return needed;
}

// ncursesw and tinfo are the console module's, so a door that opens no console never loads
// them; the module still brings them wherever it is installed.
TEST_P(InstalledDoor, LeavesNcursesToItsConsoleModule) {
  const std::string program = NeededLibraries(GetParam().Program());
  ASSERT_NE(program.find("[libc.so"), std::string::npos) << program;
  EXPECT_EQ(program.find("libncursesw"), std::string::npos) << program;
  EXPECT_EQ(program.find("libtinfo"), std::string::npos) << program;
  const std::string module = NeededLibraries(GetParam().Module());
  EXPECT_NE(module.find("[libncursesw.so"), std::string::npos) << module;
  EXPECT_NE(module.find("[libtinfo.so"), std::string::npos) << module;
}

// The example units as systemd reads them, pointed at this tree's program.
TEST_P(InstalledDoor, ExampleUnitsPassSystemdsCheck) {
  DoorDirectory units("units-" + GetParam().name);
  const fs::path examples = GetParam().Documents() / "examples/systemd";
  for (const char* name : {"pollwright-telnet.socket", "pollwright-telnet@.service"}) {
    const std::string program = GetParam().Program().string();
    std::string text = ReadTextFile(examples / name);
    for (std::size_t at = text.find("/usr/bin/pollwright"); at != std::string::npos;
         at = text.find("/usr/bin/pollwright", at + program.size())) {
      text.replace(at, 19, program);
    }
    units.Write(name, text);
  }
  const ProgramResult result =
      RunProgram({"systemd-analyze", "verify", "--man=no", "./pollwright-telnet.socket",
                  "./pollwright-telnet@.service"},
                 units.Path());
  EXPECT_EQ(result.exitStatus, 0) << Describe(result);
  EXPECT_EQ(result.errors, "") << Describe(result);
}

// A sysop's first try: the sample directory copied somewhere writable, the door started in it.
TEST_P(InstalledDoor, RunsALocalSessionInACopyOfTheSampleDirectory) {
  DoorDirectory directory("installed-" + GetParam().name);
  fs::copy(GetParam().Shared() / "demo", directory.Path(), fs::copy_options::recursive);
  DoorOptions options;
  options.line = LineKind::None;
  options.program = GetParam().Program().string();
  DoorProcess door(directory, options);

  ASSERT_TRUE(door.WaitForSysop("Press any key to continue"))
      << door.Sysop().Dump() << door.Errors();
  ASSERT_TRUE(door.WaitFor([&] {
    return door.Sysop().RowText(25).find("Local Mode") != std::string::npos;
  })) << door.Sysop().Dump();
  door.SysopTypes("\x1bx");  // Alt-X
  const std::optional<int> status = door.WaitForExit();
  ASSERT_TRUE(status.has_value()) << door.Sysop().Dump();
  EXPECT_EQ(*status, 0) << door.Errors();
}

INSTANTIATE_TEST_SUITE_P(Trees, InstalledDoor, ::testing::ValuesIn(InstalledTrees()),
                         [](const ::testing::TestParamInfo<InstalledTree>& tree) {
                           return tree.param.name;
                         });

}  // namespace
}  // namespace pollwright::testing
