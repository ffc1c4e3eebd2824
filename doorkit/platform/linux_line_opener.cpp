// The kit's line opener on Linux, handing over to the serial layer's own choice of back end.
#include "doorkit/platform/linux_line_opener.h"

#include "serial/open_line.h"
#include "serial/utf8_line_stages.h"

namespace pollwright {

int LinuxLineOpener::DriverProbe(int /*driverPort*/) { return LineDriverProbe(); }

std::unique_ptr<LinePort> LinuxLineOpener::Open(int portNumber, int commMode,
                                                std::string& error) {
  std::unique_ptr<LinePort> line = OpenLine(portNumber, commMode, error);
  if (!line) return line;
  if (commMode == 0 && lineTaken_) lineTaken_(line->Descriptor());
  return WithCallerCharset(std::move(line), charset_);
}

}  // namespace pollwright
