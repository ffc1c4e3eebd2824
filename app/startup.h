// The program's start: configuration, the caller (from the drop file or the local-mode
// defaults), the session tables, the door session, the ANSI gate and the main menu.
#pragma once

#include <iosfwd>

#include "doorkit/door.h"
#include "doorkit/devices/platform.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

// Exit status of a start-up that stops on a missing or malformed configuration or drop file
// (a missing or unrecognised drop file itself ends with 0, as the BBS expects).
inline constexpr int kStartUpFailure = 1;

// Runs the door in the current directory. Never returns: every way out ends the program
// through `platform.end`. Errors before the session starts are written to `errors` and to
// the local console (`screen`).
[[noreturn]] void RunDoor(Door& door, Platform& platform, TextScreen& screen,
                          std::ostream& errors);

}  // namespace pollwright
