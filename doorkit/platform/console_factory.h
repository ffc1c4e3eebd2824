// Choosing the sysop's console: the device named by POLLWRIGHT_CONSOLE ("none": no console),
// else the controlling terminal when it is not the caller's line, else no console at all.
#pragma once

#include <memory>
#include <string>

#include "doorkit/platform/sysop_console.h"

namespace pollwright {

// `callerLineDescriptor` is the descriptor of the caller's line, or -1 when there is none
// (a local session, or a line not opened yet). Never null: when the named console cannot be
// opened, `error` says why and the door goes on without a console.
std::unique_ptr<SysopConsole> OpenConsole(int callerLineDescriptor, std::string& error);

// True when `descriptor` is a terminal and that terminal is the program's controlling
// terminal (/dev/tty), by whichever name it was opened.
bool IsControllingTerminal(int descriptor);

// The controlling terminal is no console when the caller is on it: the line itself, or
// standard input or output when the line is one of them (a door run on the caller's
// terminal with its standard streams).
bool IsCallersLine(int callerLineDescriptor);

// True when POLLWRIGHT_CONSOLE names the console (a device or "none"); false when the
// console is the controlling terminal's to take.
bool ConsoleNamedBySetting();

}  // namespace pollwright
