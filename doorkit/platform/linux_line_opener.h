// The caller's line on Linux: the BBS's connection (POLLWRIGHT_LINE_FD) plays the driver's
// part, a serial device (POLLWRIGHT_COM<n> or /dev/ttyS<n-1>) is driven directly. Either way
// the line reads the caller's typing as code page 437 and speaks the caller's character set.
#pragma once

#include <functional>
#include <utility>

#include "charset/caller_charset.h"
#include "doorkit/devices/line_opener.h"

namespace pollwright {

class LinuxLineOpener final : public LineOpener {
 public:
  // `lineTaken` hears the descriptor the caller's bytes are read from, each time a line on a
  // descriptor the BBS handed over is opened.
  explicit LinuxLineOpener(std::function<void(int)> lineTaken = {},
                           Charset charset = Charset::Cp437)
      : lineTaken_(std::move(lineTaken)), charset_(charset) {}
  // Answers 1954h for every port while POLLWRIGHT_LINE_FD is set, read at each call.
  int DriverProbe(int driverPort) override;
  std::unique_ptr<LinePort> Open(int portNumber, int commMode, std::string& error) override;

 private:
  std::function<void(int)> lineTaken_;
  Charset charset_;
};

}  // namespace pollwright
