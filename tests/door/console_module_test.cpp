// The console module as the real program loads it: never for a door without a console (its
// start maps no ncursesw), from beside the program's own file when the door is started
// through a link elsewhere, and when it is missing, a door that still serves its caller
// without a console and a watcher that says why it cannot watch.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "doorkit/platform/run_directory.h"
#include "support/door_process.h"
#include "support/process_readings.h"
#include "support/watcher_process.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

void WriteCallFiles(const DoorDirectory& directory) {
  directory.WriteScreens();
  directory.WriteDoorSys("DOOR.SYS", 2, "JANE DOE", 45, true);
  directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
}

// This build's program copied alone into a folder of its own: installed without its module.
class ProgramWithoutModule {
 public:
  ProgramWithoutModule() : folder_("no-module") {
    fs::copy_file(POLLWRIGHT_BINARY, folder_.Path() / "pollwright");
  }
  std::string Path() const { return (folder_.Path() / "pollwright").string(); }
  std::string Folder() const { return folder_.Path().string(); }

 private:
  DoorDirectory folder_;
};

// The door is held at its first title screen, on the line and (with one) on the console, so
// the maps are read while it runs with everything it loads for that screen loaded.
TEST(ConsoleModule, IsLoadedOnlyByADoorThatOpensAConsole) {
  const struct {
    const char* what;
    bool console;
  } cases[] = {{"POLLWRIGHT_CONSOLE=none", false}, {"a console on a terminal", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory directory("module-maps");
    WriteCallFiles(directory);
    DoorOptions options;
    options.console = c.console;
    DoorProcess door(directory, options);
    ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
    if (c.console) {
      ASSERT_TRUE(door.WaitForSysop("FIRST TITLE SCREEN")) << door.Sysop().Dump();
    }
    const std::set<std::string> mapped = MappedFileNames(door.Pid());
    ASSERT_TRUE(HasNameStartingWith(mapped, "libc.so")) << "the door's maps cannot be read";
    EXPECT_EQ(HasNameStartingWith(mapped, "curses-console.so"), c.console);
    EXPECT_EQ(HasNameStartingWith(mapped, "libncursesw.so"), c.console);
    EXPECT_EQ(HasNameStartingWith(mapped, "libtinfo.so"), c.console);
  }
}

// A BBS's door directory often holds a link to the installed program; the module is beside
// the program's own file, not beside the link.
TEST(ConsoleModule, IsFoundBesideTheProgramWhenTheDoorIsStartedThroughALink) {
  DoorDirectory directory("module-link");
  WriteCallFiles(directory);
  fs::create_symlink(POLLWRIGHT_BINARY, directory.Path() / "pollwright");
  DoorOptions options;
  options.program = (directory.Path() / "pollwright").string();
  DoorProcess door(directory, options);
  ASSERT_TRUE(door.WaitForSysop("FIRST TITLE SCREEN")) << door.Sysop().Dump() << door.Errors();
  EXPECT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump();
  EXPECT_EQ(door.Errors(), "");
}

TEST(ConsoleModule, MissingItTheDoorServesItsCallerWithoutAConsole) {
  const ProgramWithoutModule program;
  DoorDirectory directory("module-missing");
  WriteCallFiles(directory);
  DoorOptions options;
  options.program = program.Path();
  DoorProcess door(directory, options);
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
  door.CallerTypes(" ");
  ASSERT_TRUE(door.WaitForCaller("SECOND TITLE SCREEN")) << door.Caller().Dump();
  EXPECT_EQ(door.Errors(), "The console module curses-console.so is neither in " +
                               program.Folder() + " nor in " + program.Folder() +
                               "/" POLLWRIGHT_CURSES_MODULE_DIR " (running without a console)\n");
  EXPECT_EQ(door.Sysop().RowText(1).find("TITLE SCREEN"), std::string::npos)
      << door.Sysop().Dump();
  EXPECT_TRUE(door.Running());
}

TEST(ConsoleModule, MissingItTheWatcherSaysWhyAndFails) {
  const ProgramWithoutModule program;
  DoorDirectory directory("module-missing-watch");
  WriteCallFiles(directory);
  DoorOptions options;
  options.console = false;
  options.arguments = {"-n", "1"};
  DoorProcess door(directory, options);
  const fs::path socket = NodeSocketPath(
      DefaultRunDirectory(directory.Path().string(), directory.RuntimePath().string()), "1");
  ASSERT_TRUE(door.WaitFor([&] { return fs::exists(socket); })) << door.Errors();

  WatcherOptions watching;
  watching.arguments = {"1"};
  watching.program = program.Path();
  WatcherProcess watcher(directory.Path(), directory.RuntimePath(), watching);
  EXPECT_TRUE(watcher.WaitForText("The console module curses-console.so is neither in"))
      << watcher.Screen().Dump();
  const std::optional<int> status = watcher.WaitForExit();
  ASSERT_TRUE(status.has_value()) << watcher.Screen().Dump();
  EXPECT_EQ(*status, 1);
  door.CallerTypes(" ");
  EXPECT_TRUE(door.WaitForCaller("SECOND TITLE SCREEN")) << door.Caller().Dump() << door.Errors();
}

}  // namespace
}  // namespace pollwright::testing
