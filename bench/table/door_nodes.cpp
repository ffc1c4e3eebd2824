// Making door directories and starting the door and the baselines in them.
#include "bench/table/door_nodes.h"

#include <filesystem>

namespace pollwright::bench {

std::string BenchProgram(const std::string& name) {
  return (std::filesystem::path(POLLWRIGHT_BENCH_DIR) / name).string();
}

std::unique_ptr<testing::DoorDirectory> MakeDoorDirectory(const std::string& name,
                                                          bool sampleScreens) {
  // The directory must exist before the process does: LiveProcess changes into it, and DOOR.SYS
  // and the screens have to be there when the door starts.
  auto directory = std::make_unique<testing::DoorDirectory>(name);
  if (sampleScreens) {
    // copy_file without options throws if the target already exists or a demo screen is missing.
    for (const char* screen : {"title.dat", "title2.dat", "main.dat"}) {
      std::filesystem::copy_file(std::filesystem::path(POLLWRIGHT_DEMO_DIR) / screen,
                                 directory->Path() / screen);
    }
  } else {
    directory->WriteScreens();
  }
  directory->WriteDoorSys("DOOR.SYS", 1, "JANE DOE", kCallerMinutes, true);
  directory->WriteConfig("JOHN SYSOP", "Welcome!", (directory->Path() / "door.sys").string());
  return directory;
}

Node StartDoor(std::unique_ptr<testing::DoorDirectory> directory,
               const std::vector<std::string>& wrapper, const std::string& program) {
  // The wrapper's words go first, so a wrapper of {"strace", "-c"} gives strace -c followed by the
  // door's path, and the process id kept is the one the wrapper was started with.
  std::vector<std::string> argv = wrapper;
  argv.push_back(program.empty() ? std::string(POLLWRIGHT_BINARY) : program);
  // Descriptor 3 is where LiveProcess puts the child's end of the line; the two numbers must
  // change together.
  auto process = std::make_unique<LiveProcess>(
      argv, directory->Path(),
      std::vector<std::string>{"POLLWRIGHT_LINE_FD=3", "POLLWRIGHT_CONSOLE=none"});
  // Node declares the directory before the process, so destruction runs the other way round: the
  // process is killed and reaped before its directory object goes.
  return {std::move(directory), std::move(process)};
}

Node StartBaseline(const std::string& program, const std::vector<std::string>& arguments) {
  auto directory = std::make_unique<testing::DoorDirectory>(program);
  std::vector<std::string> argv{BenchProgram(program)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto process = std::make_unique<LiveProcess>(argv, directory->Path(), std::vector<std::string>{});
  return {std::move(directory), std::move(process)};
}

// Each title screen waits for a key; the menu's last line comes just before its key prompt.
bool ToMainMenu(LiveProcess& door) {
  if (!door.WaitFor("FIRST TITLE SCREEN")) return false;
  // Marks where the old output ends, so the next wait is for what the key brings; WaitFor itself
  // reaches back from the mark by the length of its text.
  std::size_t seen = door.Received().size();
  door.Send(" ");
  if (!door.WaitFor("SECOND TITLE SCREEN", seen)) return false;
  seen = door.Received().size();
  door.Send(" ");
  return door.WaitFor("eturn To BBS...", seen);
}

// Expects the door at the menu's key prompt. On false the door stays at whichever prompt it
// reached, so the caller cannot simply try again.
bool ToTopicPrompt(LiveProcess& door) {
  std::size_t seen = door.Received().size();
  door.Send("a");
  if (!door.WaitFor("Add a new topic?", seen)) return false;
  seen = door.Received().size();
  door.Send("y");
  return door.WaitFor("Enter your topic:", seen);
}

}  // namespace pollwright::bench
