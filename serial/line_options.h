// How the caller's connection is to be taken, as the sysop chose it when the door was started:
// whether the line speaks telnet itself, and a BBS address the door connects to for its line.
#pragma once

#include <string>

namespace pollwright {

struct LineOptions {
  bool telnet = false;    // telnet commands are taken out of the line and 0xFF doubled
  std::string connectTo;  // "HOST:PORT" to connect to when no descriptor is handed over
};

}  // namespace pollwright
