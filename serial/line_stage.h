// A stage on the caller's line: a LinePort that sits in front of another and hands every
// operation on to it, so a stage that changes what passes (the character set, say) overrides
// only the operations it changes. Stages stack: the one in front sees the door's text first
// on the way out and the caller's bytes last on the way in.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "serial/line_port.h"

namespace pollwright {

class LineStage : public LinePort {
 public:
  explicit LineStage(std::unique_ptr<LinePort> next) : next_(std::move(next)) {}

  void SetCarrierWatch(bool on) override { next_->SetCarrierWatch(on); }
  void SendText(std::string_view text) override { next_->SendText(text); }
  void Flush() override { next_->Flush(); }
  bool DataWaiting() override { return next_->DataWaiting(); }
  void InputMayHaveArrived() override { next_->InputMayHaveArrived(); }
  bool CarrierNeedsPolling() const override { return next_->CarrierNeedsPolling(); }
  bool HoldsInput() const override { return next_->HoldsInput(); }
  std::uint8_t ReadByte() override { return next_->ReadByte(); }
  bool CarrierLost() override { return next_->CarrierLost(); }
  void SetDtr(bool on) override { next_->SetDtr(on); }
  void PurgeInput() override { next_->PurgeInput(); }
  void Close() override { next_->Close(); }
  int Descriptor() const override { return next_->Descriptor(); }

 protected:
  LinePort& Next() { return *next_; }
  const LinePort& Next() const { return *next_; }

 private:
  std::unique_ptr<LinePort> next_;
};

}  // namespace pollwright
