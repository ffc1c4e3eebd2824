// How the kit finds and opens the caller's line: the driver the BBS provides or a serial
// device driven directly.
#pragma once

#include <memory>
#include <string>

#include "serial/line_port.h"

namespace pollwright {

class LineOpener {
 public:
  virtual ~LineOpener() = default;
  // The driver probe for driver port `driverPort` (door port - 1): 0x1954 when a driver
  // carries that port, anything else when not.
  virtual int DriverProbe(int driverPort) = 0;
  // Opens door port `portNumber` (1 = the first) on `backEnd`. On failure gives nullptr and
  // sets `error` to a message naming the device and the system's reason.
  virtual std::unique_ptr<LinePort> Open(int portNumber, LineBackEnd backEnd,
                                         std::string& error) = 0;
};

}  // namespace pollwright
