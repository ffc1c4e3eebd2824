// Where the door gives the processor away: between passes of its polling loops it blocks here
// until there may be input or the next clock tick is due.
#pragma once

#include <span>

namespace pollwright {

class InputWaiter {
 public:
  virtual ~InputWaiter() = default;
  // Blocks until one of `descriptors` (negative entries are ignored) is readable or hangs
  // up, or until the tick count is due to change, whichever comes first. May return early
  // (a signal); callers re-check their state and call again.
  virtual void WaitForInputOrTick(std::span<const int> descriptors) = 0;
};

}  // namespace pollwright
