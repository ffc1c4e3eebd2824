// The caller's line of a door a BBS started as `command NODE SOCKET`: the BBS either made a
// pseudo-terminal for the door (it is then the door's controlling terminal and standard input,
// and the door leads its session) and relays the caller itself, or hands the door the
// caller's raw telnet connection as SOCKET. The same socket is open in both cases, and
// DOOR32.SYS names it in both, so neither it nor the drop file can tell the two apart.
#pragma once

#include <string>

#include "app/launch_settings.h"

namespace pollwright {

// What the door finds about its start, looked at once and touching nothing.
struct HostStart {
  bool onHostTerminal = false;  // standard input is the terminal the BBS made for the door
  bool socketOpen = false;      // SOCKET is an open descriptor
};

// Looks at standard input and at descriptor `socket` without reading or changing either.
HostStart ProbeHostStart(int socket);

// For settings with host arguments and no line named by --line-fd, POLLWRIGHT_LINE_FD or
// --connect: the BBS's terminal on standard input and output, else SOCKET as a line that
// speaks telnet. Never the terminal of someone who ran the door by hand. Empty, or the fault
// of a SOCKET that is not open.
std::string ChooseHostLine(LaunchSettings& settings, const HostStart& start);

}  // namespace pollwright
