// Waiting in one epoll set (or with poll()) until input, a hang-up, the start of the wanted tick,
// or a setting of the wall clock.
#include "doorkit/platform/poll_input_waiter.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <vector>

#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {
namespace {

constexpr std::int64_t kMicrosecondsPerDay = 86400LL * 1000000;
// The clock watch is armed this far ahead; it only ever fires early, when the clock is set.
constexpr std::time_t kClockWatchSeconds = 86400;
// What the clock watch's events carry; the others carry their descriptor.
constexpr std::uint64_t kClockWatchTag = ~std::uint64_t{0};
// Events taken in one wait: one for each descriptor of a usual wait and the clock watch.
constexpr int kMostEvents = 8;

bool SameDescriptors(std::span<const WaitedDescriptor> asked, const std::vector<int>& watched) {
  std::size_t at = 0;
  for (const WaitedDescriptor& waited : asked) {
    if (waited.descriptor < 0) continue;
    if (at == watched.size() || watched[at] != waited.descriptor) return false;
    ++at;
  }
  return at == watched.size();
}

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
  if (set_ >= 0) close(set_);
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

// A signal (hang-up, terminate) interrupts the wait and returns, so the door notices it at
// once; an error returns the same way and the caller's loop re-checks its state.
void PollInputWaiter::WaitUntilTick(std::span<WaitedDescriptor> descriptors,
                                    std::uint32_t wakeTick) {
  const int timeout = MillisecondsUntil(wakeTick);
  for (WaitedDescriptor& waited : descriptors) waited.ready = false;
  if (WatchOnly(descriptors)) {
    WaitInSet(descriptors, timeout);
  } else {
    WaitWithPoll(descriptors, timeout);
  }
}

// The door asks for the same few descriptors wait after wait: the set is made again only when
// they change. A new set rather than a changed one, since a descriptor that has been closed
// meanwhile can no longer be taken out of it.
bool PollInputWaiter::WatchOnly(std::span<const WaitedDescriptor> descriptors) {
  if ((set_ >= 0 || refused_) && SameDescriptors(descriptors, watched_)) return set_ >= 0;
  if (set_ >= 0) close(set_);
  watched_.clear();
  refused_ = false;
  set_ = epoll_create1(EPOLL_CLOEXEC);
  bool held = set_ >= 0 && (clockWatch_ < 0 || Add(clockWatch_, kClockWatchTag));
  for (const WaitedDescriptor& waited : descriptors) {
    if (!held || waited.descriptor < 0) continue;
    // The same descriptor asked for twice is in the set once.
    held = Add(waited.descriptor, static_cast<std::uint64_t>(waited.descriptor)) || errno == EEXIST;
    watched_.push_back(waited.descriptor);
  }
  if (held) return true;
  if (set_ >= 0) close(set_);
  set_ = -1;
  refused_ = true;
  return false;
}

bool PollInputWaiter::Add(int descriptor, std::uint64_t tag) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = tag;
  return epoll_ctl(set_, EPOLL_CTL_ADD, descriptor, &event) == 0;
}

// Hang-ups and errors come as events whether asked for or not, as with poll().
void PollInputWaiter::WaitInSet(std::span<WaitedDescriptor> descriptors, int timeout) {
  std::array<epoll_event, kMostEvents> events{};
  const int ready = epoll_wait(set_, events.data(), kMostEvents, timeout);
  for (int i = 0; i < ready; ++i) {
    const std::uint64_t tag = events[static_cast<std::size_t>(i)].data.u64;
    if (tag == kClockWatchTag) {
      RearmClockWatch();
      continue;
    }
    for (WaitedDescriptor& waited : descriptors) {
      if (static_cast<std::uint64_t>(waited.descriptor) == tag) waited.ready = true;
    }
  }
}

void PollInputWaiter::WaitWithPoll(std::span<WaitedDescriptor> descriptors, int timeout) {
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
  const int ready = poll(watched, count, timeout);
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    descriptors[i].ready = ready > 0 && watched[first + i].revents != 0;
  }
  if (ready > 0 && first > 0 && watched[0].revents != 0) RearmClockWatch();
}

}  // namespace pollwright
