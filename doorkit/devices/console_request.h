// Which console start-up chose for the sysop, as the system's console factory is asked for
// it: none, a terminal the sysop named, or the controlling terminal.
#pragma once

#include <string>

namespace pollwright {

enum class ConsoleSource {
  None,                 // no console
  NamedDevice,          // the terminal at `ConsoleRequest::device`
  ControllingTerminal,  // /dev/tty, when there is one
};

struct ConsoleRequest {
  ConsoleSource source = ConsoleSource::None;
  std::string device;  // NamedDevice: the path as written
  std::string origin;  // NamedDevice: what named it ("--console", "POLLWRIGHT_CONSOLE")
};

}  // namespace pollwright
