// The curses console, from the console module (curses-console.so), which is loaded the first
// time a console is opened on a terminal: a door that opens none never loads ncursesw.
//
// The module is looked for beside the program's own file (the one /proc/self/exe names, so a
// door started through a link in a door directory still finds it), then in the package's
// private library directory relative to that file (<bindir>/../lib/.../pollwright).
#pragma once

#include <memory>
#include <string>

#include "doorkit/platform/sysop_console.h"

namespace pollwright {

// Loads the module on the first call; later calls give the first call's answer. False, with
// `error` set, when it cannot be loaded.
bool LoadCursesModule(std::string& error);

// The curses console on the terminal at `devicePath`, showing `statusHint` on its status rows
// over blank cells (empty for none). Null, with `error` set, when the module cannot be loaded
// or the terminal cannot be a console.
std::unique_ptr<SysopConsole> OpenCursesConsole(const std::string& devicePath,
                                                const std::string& statusHint,
                                                std::string& error);

}  // namespace pollwright
