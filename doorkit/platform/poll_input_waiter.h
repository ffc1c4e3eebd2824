// Waiting between the door's polling passes: poll() on the line, the console and whatever else
// the door watches, with a timeout that ends when the wanted tick begins, and a timer that wakes
// the wait when the wall clock is set (the tick count then jumps).
#pragma once

#include <cstdint>
#include <span>

#include "doorkit/devices/input_waiter.h"
#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {

class PollInputWaiter final : public InputWaiter {
 public:
  PollInputWaiter();
  ~PollInputWaiter() override;
  PollInputWaiter(const PollInputWaiter&) = delete;
  PollInputWaiter& operator=(const PollInputWaiter&) = delete;

  void WaitUntilTick(std::span<WaitedDescriptor> descriptors, std::uint32_t wakeTick) override;

 private:
  // Arms the clock watch far ahead, so that only a setting of the clock makes it readable.
  void ArmClockWatch();
  // Takes what made the clock watch readable and arms it again.
  void RearmClockWatch();

  // Milliseconds from now until `wakeTick` begins, rounded up (0 when it is due).
  int MillisecondsUntil(std::uint32_t wakeTick);

  TimeOfDay timeOfDay_;
  int clockWatch_ = -1;  // a timerfd, or -1 where the system has none
};

}  // namespace pollwright
