// The line of a local session: no caller, so nothing is sent, nothing arrives and the carrier
// is never lost.
#pragma once

#include "serial/line_port.h"

namespace pollwright {

class ClosedPort final : public LinePort {
 public:
  void SetCarrierWatch(bool) override {}
  void SendText(std::string_view) override {}
  void Flush() override {}
  bool DataWaiting() override { return false; }
  std::uint8_t ReadByte() override { return 0; }
  bool CarrierLost() override { return false; }
  void SetDtr(bool) override {}
  void PurgeInput() override {}
  void Close() override {}
  int Descriptor() const override { return -1; }
};

}  // namespace pollwright
