// The poll application's state for one run: the kit session it talks through, its colour
// strings, the configuration texts and the caller, and the directory of its data files.
#pragma once

#include <filesystem>
#include <string>

#include "app/shared/caller_fields.h"
#include "doorkit/door.h"
#include "doorkit/program_colours.h"

namespace pollwright {

struct PollApp {
  Door& door;
  ProgramColours colours;
  std::string TitleName;  // configuration line 1, capitalised
  std::string TitleLine;  // configuration line 2, as read
  CallerFields caller;    // UserName already capitalised
  std::filesystem::path directory{"."};
  // A start-up warning for the sysop's status row, shown with the first title screen (empty:
  // none).
  std::string startUpNotice{};
};

// The main menu: shows the title screens once, then runs until the caller returns to the BBS
// (which ends the program through DoorExit).
[[noreturn]] void MainMenu(PollApp& app);

}  // namespace pollwright
