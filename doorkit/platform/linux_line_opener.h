// The caller's line on Linux, as start-up chose it: the BBS's connection (handed-over
// descriptors, standard input and output, or a connection to the BBS) plays the driver's
// part, a named serial device is driven directly.
#pragma once

#include <utility>

#include "doorkit/devices/line_opener.h"
#include "serial/line_choice.h"

namespace pollwright {

class LinuxLineOpener final : public LineOpener {
 public:
  explicit LinuxLineOpener(LineChoice choice) : choice_(std::move(choice)) {}
  // Answers 1954h for every port when the chosen line is a connection.
  int DriverProbe(int driverPort) override;
  std::unique_ptr<LinePort> Open(int portNumber, LineBackEnd backEnd, std::string& error) override;

 private:
  LineChoice choice_;
};

}  // namespace pollwright
