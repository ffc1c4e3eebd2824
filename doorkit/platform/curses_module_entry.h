// The console module's one entry point. The curses console and ncursesw live in a module of
// their own (curses-console.so), loaded only when a console is opened on a terminal, so a
// door that opens none never finds, maps or relocates them. Program and module meet here and
// in the SysopConsole they hand over, nowhere else: plain C types in, the console out, and no
// exception ever crosses (the module may carry a C++ run-time of its own).
#pragma once

#include <cstddef>

#include "doorkit/platform/sysop_console.h"

namespace pollwright {

// What the program asks of the module.
struct CursesModuleRequest {
  // The program's version: a module of another version says so and opens nothing, since the
  // console it would hand over may be laid out differently.
  const char* version;
  const char* devicePath;  // the terminal device to open as the console
  const char* statusHint;  // shown on the status rows over blank cells; "" for none
};

}  // namespace pollwright

// The console on the terminal the request names, its status hint set, for the program to own
// (deleting it closes the terminal). Null when it cannot be opened, the reason then written to
// `error` (NUL-ended, cut to `errorSize`).
extern "C" pollwright::SysopConsole* pollwright_open_curses_console(
    const pollwright::CursesModuleRequest* request, char* error, std::size_t errorSize) noexcept;
