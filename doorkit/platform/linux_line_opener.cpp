// The kit's line opener on Linux, handing over to the serial layer's own choice of back end.
#include "doorkit/platform/linux_line_opener.h"

#include "serial/open_line.h"

namespace pollwright {

int LinuxLineOpener::DriverProbe(int /*driverPort*/) { return LineDriverProbe(); }

std::unique_ptr<LinePort> LinuxLineOpener::Open(int portNumber, LineBackEnd backEnd,
                                                std::string& error) {
  std::unique_ptr<LinePort> line = OpenLine(portNumber, backEnd, error);
  if (line && backEnd == LineBackEnd::Driver && lineTaken_) lineTaken_(line->Descriptor());
  return line;
}

}  // namespace pollwright
