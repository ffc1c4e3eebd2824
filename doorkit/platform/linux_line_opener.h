// The caller's line on Linux: the BBS's connection (POLLWRIGHT_LINE_FD) plays the driver's
// part, a serial device (POLLWRIGHT_COM<n> or /dev/ttyS<n-1>) is driven directly.
#pragma once

#include "doorkit/platform/line_opener.h"

namespace pollwright {

class LinuxLineOpener final : public LineOpener {
 public:
  // Answers 1954h for every port while POLLWRIGHT_LINE_FD is set, read at each call.
  int DriverProbe(int driverPort) override;
  std::unique_ptr<LinePort> Open(int portNumber, int commMode, std::string& error) override;
};

}  // namespace pollwright
