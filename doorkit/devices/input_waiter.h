// Where the door gives the processor away: between passes of its polling loops it blocks here
// until there may be input, or until the next moment at which something it shows or decides
// can change.
#pragma once

#include <cstdint>
#include <span>

namespace pollwright {

// One descriptor to wait on. `ready` tells, after a wait, that it had input or hung up.
struct WaitedDescriptor {
  int descriptor = -1;  // negative: not waited on
  bool ready = false;
};

class InputWaiter {
 public:
  virtual ~InputWaiter() = default;
  // Blocks until one of `descriptors` is readable or hangs up, until the tick count reaches
  // `wakeTick` (the count of the day; kTicksPerDay stands for midnight), or until the wall
  // clock is set, whichever comes first. May return early (a signal); callers re-check their
  // state and call again.
  virtual void WaitUntilTick(std::span<WaitedDescriptor> descriptors, std::uint32_t wakeTick) = 0;
};

}  // namespace pollwright
