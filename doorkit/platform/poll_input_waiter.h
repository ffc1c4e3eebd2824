// Waiting between the door's polling passes: poll() on the line and the console until one
// has input or hangs up, or the wall clock reaches the next timer tick.
#pragma once

#include <span>

#include "doorkit/devices/input_waiter.h"

namespace pollwright {

class PollInputWaiter final : public InputWaiter {
 public:
  void WaitForInputOrTick(std::span<const int> descriptors) override;
};

}  // namespace pollwright
