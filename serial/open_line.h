// Opening the caller's line the way the kit asks for it: no line for port 0 or a local
// session, the BBS's connection for the driver, a serial device for itself.
#pragma once

#include <memory>
#include <string>

#include "serial/line_port.h"

namespace pollwright {

// kDriverPresent while POLLWRIGHT_LINE_FD is set (the connection carries every port), else 0.
int LineDriverProbe();
// Door port `portNumber` (1 = the first) on `backEnd`; port 0 or no back end gives a closed
// port. On failure gives nullptr and a message in plain words, naming the device or setting
// and the system's reason, in `error`.
std::unique_ptr<LinePort> OpenLine(int portNumber, LineBackEnd backEnd, std::string& error);

}  // namespace pollwright
