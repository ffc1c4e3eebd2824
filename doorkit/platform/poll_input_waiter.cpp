// poll() with a timeout that ends at the next tick boundary of the wall clock.
#include "doorkit/platform/poll_input_waiter.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {
namespace {

// About one tick: the longest a wait may last even if the clock misleads the computation.
constexpr std::int64_t kLongestWaitMilliseconds = 55;

int MillisecondsToNextTick() {
  const std::int64_t now = MicrosecondsOfDayNow();
  const std::int64_t next = TickStart(TicksAt(now) + 1);
  const std::int64_t milliseconds = (next - now + 999) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 1, kLongestWaitMilliseconds));
}

}  // namespace

// A signal (hang-up, terminate) interrupts the poll and returns, so the door notices it at
// once; an error returns the same way and the caller's loop re-checks its state.
void PollInputWaiter::WaitForInputOrTick(std::span<const int> descriptors) {
  std::vector<pollfd> watched;
  watched.reserve(descriptors.size());
  for (const int descriptor : descriptors) {
    if (descriptor >= 0) watched.push_back(pollfd{descriptor, POLLIN, 0});
  }
  poll(watched.data(), watched.size(), MillisecondsToNextTick());
}

}  // namespace pollwright
