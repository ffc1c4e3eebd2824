// Which line the caller is on, as start-up chose it from the settings and the drop file:
// descriptors the BBS handed over (standard input and output among them), a TCP connection
// the door opens to the BBS, a serial device the door drives itself, or none for a local
// session; and the character set the caller's terminal shows. It keeps what chose it, so a
// message about the line names what the sysop wrote.
#pragma once

#include <string>

#include "charset/caller_charset.h"
#include "serial/descriptor_line_port.h"

namespace pollwright {

enum class LineSource {
  None,          // a local session: no caller's line
  Descriptors,   // open descriptors (the BBS's connection), carried as the driver's line
  Connect,       // a TCP connection to `host`:`tcpPort`, carried as the driver's line
  SerialDevice,  // the serial device at `device`, driven directly
};

struct LineChoice {
  LineSource source = LineSource::None;
  LineDescriptors descriptors;       // Descriptors
  std::string device;                // SerialDevice
  std::string host;                  // Connect
  int tcpPort = 0;                   // Connect
  bool telnet = false;               // the line speaks telnet itself (--telnet)
  Charset charset = Charset::Cp437;  // what the caller's terminal shows
  // What chose the line, as written: "--line-fd 5", "POLLWRIGHT_COM2=/dev/ttyUSB0",
  // "DOOR32.SYS line 2 (7)", "standard input and output".
  std::string origin;
};

}  // namespace pollwright
