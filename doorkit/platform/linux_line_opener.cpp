// The kit's line opener on Linux, handing over to the serial layer's own choice of back end.
#include "doorkit/platform/linux_line_opener.h"

#include "serial/open_line.h"

namespace pollwright {

int LinuxLineOpener::DriverProbe(int /*driverPort*/) { return LineDriverProbe(options_); }

std::unique_ptr<LinePort> LinuxLineOpener::Open(int portNumber, int commMode,
                                                std::string& error) {
  std::unique_ptr<LinePort> line = OpenLine(portNumber, commMode, options_, error);
  if (line && commMode == 0 && lineTaken_) lineTaken_(line->Descriptor());
  return line;
}

}  // namespace pollwright
