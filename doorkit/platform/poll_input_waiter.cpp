// poll() with a timeout that ends at the next tick boundary of the wall clock.
#include "doorkit/platform/poll_input_waiter.h"

#include <poll.h>

#include <algorithm>
#include <array>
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
  // The line and the console fit without an allocation on every wait; more take the heap.
  std::array<pollfd, 2> few{};
  std::vector<pollfd> many;
  pollfd* watched = few.data();
  if (descriptors.size() > few.size()) {
    many.resize(descriptors.size());
    watched = many.data();
  }
  nfds_t count = 0;
  for (const int descriptor : descriptors) {
    if (descriptor >= 0) watched[count++] = pollfd{descriptor, POLLIN, 0};
  }
  poll(watched, count, MillisecondsToNextTick());
}

}  // namespace pollwright
