// Opening the sysop's console start-up chose: a terminal named by the sysop, the controlling
// terminal, or no console. A terminal that is the caller's line is never taken: on it every
// sysop key (the shell above all) would be the caller's to press.
#pragma once

#include <memory>
#include <string>

#include "doorkit/devices/console_request.h"
#include "doorkit/platform/sysop_console.h"
#include "serial/line_choice.h"

namespace pollwright {

// Never null. When a named console cannot be opened, or is the caller's line (`line`),
// `error` says why and the door goes on without a console. The controlling terminal, when it
// is not there or is the caller's line, gives no console and no error. The console module is
// loaded only for a terminal that is there to open; when it cannot be loaded, `error` says
// why and the door goes on without a console.
std::unique_ptr<SysopConsole> OpenConsole(const ConsoleRequest& request, const LineChoice& line,
                                          std::string& error);

// True when the terminal at `devicePath` is the caller's line: the same terminal as one of
// the line's descriptors or as its serial device, by whichever name each was opened
// (/dev/tty is the controlling terminal it stands for).
bool IsCallersTerminal(const std::string& devicePath, const LineChoice& line);

}  // namespace pollwright
