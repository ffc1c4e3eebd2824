// Waiting between the door's polling passes: one epoll set holding the line, the console and
// whatever else the door watches, together with a timer that wakes the wait when the wall clock
// is set (the tick count then jumps), waited on with a timeout that ends when the wanted tick
// begins. A wait is then one system call on one descriptor; the set changes only when the
// descriptors asked for do. A descriptor epoll cannot hold (a plain file) is waited on with
// poll() instead, as are all the others of that wait.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

  // Makes the epoll set hold exactly `descriptors` (and the clock watch); false when one of
  // them cannot be held, and the wait is to be made with poll().
  bool WatchOnly(std::span<const WaitedDescriptor> descriptors);
  bool Add(int descriptor, std::uint64_t tag);
  void WaitInSet(std::span<WaitedDescriptor> descriptors, int timeout);
  void WaitWithPoll(std::span<WaitedDescriptor> descriptors, int timeout);

  TimeOfDay timeOfDay_;
  int clockWatch_ = -1;  // a timerfd, or -1 where the system has none
  int set_ = -1;         // the epoll set, or -1 before the first wait and where none can be had
  // The descriptors in the set besides the clock watch, in the order they were asked for.
  std::vector<int> watched_;
  bool refused_ = false;  // epoll could not hold them: they are waited on with poll()
};

}  // namespace pollwright
