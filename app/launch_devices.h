// Choosing the caller's line and then the sysop's console, once, from the launch settings and
// what the drop file says. A remote caller is served on the line the sysop named, else on
// standard input and output; the console is a terminal the sysop named, or the controlling
// terminal of a local session, so it is never a terminal the caller may be sitting at.
#pragma once

#include <optional>

#include "app/launch_settings.h"
#include "doorkit/devices/console_request.h"
#include "serial/line_choice.h"

namespace pollwright {

// What start-up learnt about the caller's connection from the drop file.
struct DropFileLine {
  bool dropFileGiven = false;  // false: a local session started with no drop file at all
  int port = 0;                // the caller's port as the kit reads it (0: local)
  std::optional<int> handle;   // a descriptor DOOR32.SYS names as the caller's line
};

struct LaunchDevices {
  LineChoice line;
  ConsoleRequest console;
  bool shellAllowed = false;  // the console is one the sysop chose
};

// First match wins: the line option or variable, the drop file's descriptor, a connection to
// the BBS, the named serial device of the port, standard input and output. A local session
// has no line. Whichever it is, it speaks the character set the settings give.
LineChoice ChooseLine(const LaunchSettings& settings, const DropFileLine& dropFile);

// The console for `line`: the named one; else the controlling terminal in a local session.
// The shell is allowed on a named console and on the terminal of a session with no drop file.
LaunchDevices ChooseDevices(const LaunchSettings& settings, const DropFileLine& dropFile);

// The devices of a start-up that stops before the session: no line, and only a console the
// sysop named, since whose terminal the controlling one is cannot be known.
LaunchDevices DevicesForStop(const LaunchSettings& settings);

}  // namespace pollwright
