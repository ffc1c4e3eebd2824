// The caller's line as a serial device the door drives itself (/dev/ttyS1, a USB adapter, a
// pseudo-terminal standing in for one). Open takes the device over in raw 8-bit mode at the
// speed the BBS left and raises DTR and RTS; Close hands it back as it was found, without
// dropping the caller.
#pragma once

#include <memory>
#include <string>

#include "serial/buffered_line_port.h"
#include "serial/terminal_modes.h"

namespace pollwright {

class TtyDevicePort final : public BufferedLinePort {
 public:
  // Opens device `path`. On failure gives nullptr and sets `error` to the system's reason
  // (the caller names the port and the path around it).
  static std::unique_ptr<TtyDevicePort> Open(const std::string& path, std::string& error);
  ~TtyDevicePort() override;

  // DTR low or high; a device without modem lines refuses, and nothing happens.
  void SetDtr(bool on) override;
  void Close() override;
  // The DCD line drops without the descriptor showing it.
  bool CarrierNeedsPolling() const override { return modemLinesReported_; }

 private:
  TtyDevicePort(int fd, bool modemLinesReported, int foundModemLines);
  // The DCD line is low, on a device that reports it.
  bool CarrierSignalOff() override;

  bool modemLinesReported_;  // false on a pseudo-terminal: the carrier follows the hang-up only
  int foundModemLines_;
  TerminalModes terminal_;
};

}  // namespace pollwright
