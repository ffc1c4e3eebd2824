// Opening the caller's line the way the kit asks for it: no line for port 0 or a local
// session, the BBS's connection (or one the door opens to the BBS) for the driver, a serial
// device for itself, each as start-up chose it and speaking telnet when the choice says so.
#pragma once

#include <memory>
#include <string>

#include "serial/line_choice.h"
#include "serial/line_port.h"

namespace pollwright {

// kDriverPresent when the chosen line is carried as the driver's (a connection), else 0.
int LineDriverProbe(const LineChoice& choice);
// Door port `portNumber` (1 = the first) on `backEnd`; port 0 or no back end gives a closed
// port. The line reads and speaks the caller's character set. On failure gives nullptr and a
// message in plain words, naming the setting that chose the line and the system's reason, in
// `error`.
std::unique_ptr<LinePort> OpenLine(const LineChoice& choice, int portNumber, LineBackEnd backEnd,
                                   std::string& error);

}  // namespace pollwright
