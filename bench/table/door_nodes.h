// Nodes for the live measurements: the door (build/pollwright) or a C baseline program, each
// in a door directory of its own, its line a socket pair, no console.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/table/live_process.h"
#include "support/door_process.h"

namespace pollwright::bench {

struct Node {
  std::unique_ptr<testing::DoorDirectory> directory;
  std::unique_ptr<LiveProcess> process;
};

// The minutes left of the caller in every door directory made here.
inline constexpr int kCallerMinutes = 60;

// A door directory with a DOOR.SYS for a caller of kCallerMinutes and either the sample
// screens of demo/ or one-line screens that the measurement can recognise.
std::unique_ptr<testing::DoorDirectory> MakeDoorDirectory(const std::string& name,
                                                          bool sampleScreens = false);
// The door started in `directory` (which the node takes over), optionally under `wrapper`;
// `program` is the door's executable, empty for the one this build made.
Node StartDoor(std::unique_ptr<testing::DoorDirectory> directory,
               const std::vector<std::string>& wrapper = {}, const std::string& program = {});
// A C baseline program from the bench build folder, with `arguments`.
Node StartBaseline(const std::string& program, const std::vector<std::string>& arguments);
// Takes a started door past both title screens to the main menu's key prompt.
bool ToMainMenu(LiveProcess& door);
// From the main menu to the topic editor's prompt, where keys are echoed.
bool ToTopicPrompt(LiveProcess& door);

// The program's path in the bench build folder.
std::string BenchProgram(const std::string& name);

}  // namespace pollwright::bench
