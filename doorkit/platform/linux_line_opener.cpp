// The kit's line opener on Linux, handing over to the serial layer with the chosen line.
#include "doorkit/platform/linux_line_opener.h"

#include "serial/open_line.h"

namespace pollwright {

int LinuxLineOpener::DriverProbe(int /*driverPort*/) { return LineDriverProbe(choice_); }

std::unique_ptr<LinePort> LinuxLineOpener::Open(int portNumber, LineBackEnd backEnd,
                                                std::string& error) {
  return OpenLine(choice_, portNumber, backEnd, error);
}

}  // namespace pollwright
