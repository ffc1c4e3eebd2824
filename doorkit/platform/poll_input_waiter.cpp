// poll() until input, a hang-up, the start of the wanted tick, or a setting of the wall clock.
#include "doorkit/platform/poll_input_waiter.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {
namespace {

constexpr std::int64_t kMicrosecondsPerDay = 86400LL * 1000000;
// The clock watch is armed this far ahead; it only ever fires early, when the clock is set.
constexpr std::time_t kClockWatchSeconds = 86400;

std::int64_t WakeMicroseconds(std::uint32_t wakeTick) {
  return wakeTick >= kTicksPerDay ? kMicrosecondsPerDay : TickStart(wakeTick);
}

}  // namespace

// Rounded up so the wait never ends before the tick. A wake tick more than half a day ahead
// was asked for just before midnight and is past.
int PollInputWaiter::MillisecondsUntil(std::uint32_t wakeTick) {
  const std::int64_t ahead = WakeMicroseconds(wakeTick) - timeOfDay_.MicrosecondsNow();
  if (ahead <= 0 || ahead > kMicrosecondsPerDay / 2) return 0;
  return static_cast<int>((ahead + 999) / 1000);
}

PollInputWaiter::PollInputWaiter()
    : clockWatch_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
  ArmClockWatch();
}

PollInputWaiter::~PollInputWaiter() {
  if (clockWatch_ >= 0) close(clockWatch_);
}

void PollInputWaiter::ArmClockWatch() {
  if (clockWatch_ < 0) return;
  itimerspec far{};
  clock_gettime(CLOCK_REALTIME, &far.it_value);
  far.it_value.tv_sec += kClockWatchSeconds;
  if (timerfd_settime(clockWatch_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) !=
      0) {
    // Without the watch a set clock is seen at the next wake, as on any other wait.
    close(clockWatch_);
    clockWatch_ = -1;
  }
}

void PollInputWaiter::RearmClockWatch() {
  // The read fails with ECANCELED after a setting of the clock; either way it is re-armed.
  std::uint64_t expirations = 0;
  [[maybe_unused]] const ssize_t n = read(clockWatch_, &expirations, sizeof expirations);
  ArmClockWatch();
}

// A signal (hang-up, terminate) interrupts the poll and returns, so the door notices it at
// once; an error returns the same way and the caller's loop re-checks its state.
void PollInputWaiter::WaitUntilTick(std::span<WaitedDescriptor> descriptors,
                                    std::uint32_t wakeTick) {
  // The usual few descriptors fit without an allocation on every wait; more take the heap.
  std::array<pollfd, 4> few{};
  std::vector<pollfd> many;
  pollfd* watched = few.data();
  if (descriptors.size() + 1 > few.size()) {
    many.resize(descriptors.size() + 1);
    watched = many.data();
  }
  nfds_t count = 0;
  if (clockWatch_ >= 0) watched[count++] = pollfd{clockWatch_, POLLIN, 0};
  const nfds_t first = count;
  for (const WaitedDescriptor& waited : descriptors) {
    watched[count++] = pollfd{waited.descriptor, POLLIN, 0};  // poll skips negative ones
  }
  const int ready = poll(watched, count, MillisecondsUntil(wakeTick));
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    descriptors[i].ready = ready > 0 && watched[first + i].revents != 0;
  }
  if (ready > 0 && first > 0 && watched[0].revents != 0) RearmClockWatch();
}

}  // namespace pollwright
