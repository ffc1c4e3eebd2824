// Opening the caller's line the way the kit asks for it: no line for port 0, the BBS's
// connection (or one the door opens to it) for back end 0, a serial device for back end 1,
// each speaking telnet when the sysop said so.
#pragma once

#include <memory>
#include <string>

#include "serial/line_options.h"
#include "serial/line_port.h"

namespace pollwright {

// kDriverPresent while POLLWRIGHT_LINE_FD is set or the door is to connect to the BBS (that
// connection carries every port), else 0.
int LineDriverProbe(const LineOptions& options);
// Door port `portNumber` (1 = the first) on back end `commMode` (0 the BBS's connection, 1 a
// serial device); port 0 gives a closed port. On failure gives nullptr and a message in plain
// words, naming the device or setting and the system's reason, in `error`.
std::unique_ptr<LinePort> OpenLine(int portNumber, int commMode, const LineOptions& options,
                                   std::string& error);

}  // namespace pollwright
