// The waiter the session blocks in, which makes an offer the first time the door would wait.
// Work that a sysop's tool needs but the caller does not (the node's console socket) is so
// done once the caller's first screen has left for the line, not before it.
#pragma once

#include <functional>

#include "doorkit/devices/input_waiter.h"

namespace pollwright {

class OfferBeforeFirstWait final : public InputWaiter {
 public:
  // `waiter` outlives this; `offer` runs once, at the first wait.
  OfferBeforeFirstWait(InputWaiter& waiter, std::function<void()> offer);

  // The first call makes the offer and returns at once with nothing ready, as an early return
  // may: the caller looks again and gathers its descriptors anew, the offered one among them.
  // Every later call is the waiter's.
  void WaitUntilTick(std::span<WaitedDescriptor> descriptors, std::uint32_t wakeTick) override;

 private:
  InputWaiter& waiter_;
  std::function<void()> offer_;
};

}  // namespace pollwright
