// The session object itself and the ways it gives the processor away: the idle pass between
// polls, drawing the console while the door works, the door's second count and timed pauses.
#include "doorkit/door.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "serial/line_port.h"

namespace pollwright {

// Until DoorInit opens the line there is no caller: output reaches the local screen only.
Door::Door(Platform& platform, TextScreen& screen, LocalScreenSink& sink)
    : platform_(platform), screen_(screen), sink_(sink), port_(std::make_unique<ClosedPort>()) {}

Door::~Door() = default;

namespace {

// The longest sleep: a change of the zone's offset (summer time) moves the tick count without
// a setting of the clock, and is seen within this many seconds.
constexpr std::int32_t kLongestSleepSeconds = 60;

}  // namespace

void Door::WaitForInput(std::uint32_t wakeTick) {
  const std::uint32_t tick = platform_.clock.ReadTickCount();
  FlushAndPresent(tick);
  const std::int32_t longest = port_->CarrierNeedsPolling() ? 1 : kLongestSleepSeconds;
  const std::int32_t second = static_cast<std::int32_t>(tick / kTicksPerSecond);
  std::array<WaitedDescriptor, 3> waited{{{port_->Descriptor()},
                                          {platform_.keyboard.Descriptor()},
                                          {platform_.termination.Descriptor()}}};
  std::uint32_t wake = std::min(wakeTick, WakeTickAfter(second, longest));
  // Bytes the line holds are handed over by the line itself a moment later: ask again then.
  if (port_->HoldsInput()) wake = std::min(wake, tick + 1);
  platform_.waiter.WaitUntilTick(waited, wake);
  if (waited[0].ready) port_->InputMayHaveArrived();
  if (waited[1].ready) platform_.keyboard.InputMayHaveArrived();
}

std::uint32_t Door::WakeTickAfter(std::int32_t second, std::int32_t ahead) {
  const std::int64_t wake =
      (static_cast<std::int64_t>(second) + std::max(ahead, 1)) * kTicksPerSecond;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(wake, kTicksPerDay));
}

void Door::FlushAndPresent(std::uint32_t tick) {
  port_->Flush();
  ReportNode(tick);
  platform_.display.Present(screen_);
  lastPresentTick_ = tick;
}

void Door::ReportNode(std::uint32_t tick) {
  std::int32_t idle = static_cast<std::int32_t>(tick / kTicksPerSecond) - lastKeySecond_;
  if (idle < 0) idle += kDoorSecondsPerDay;
  platform_.display.Report(NodeReport{text_[TextEntry::UserName], showing_, minutesShown_, idle});
}

// The caller's view is kept as current as the sysop's: queued output leaves at least once a
// tick even while the door is busy.
void Door::PresentIfDue(std::uint32_t tick) {
  if (tick != lastPresentTick_) FlushAndPresent(tick);
}

std::int32_t Door::DoorSecond() {
  return static_cast<std::int32_t>(platform_.clock.ReadTickCount() / kTicksPerSecond);
}

void Door::WaitTicks(int n) {
  const std::uint32_t wanted = static_cast<std::uint32_t>(std::abs(n));
  if (wanted == 0) return;
  std::uint32_t last = platform_.clock.ReadTickCount();
  FlushAndPresent(last);
  // Only the clock is waited on: input that arrives meanwhile stays queued for later.
  std::uint32_t passed = 0;
  while (passed < wanted) {
    const std::uint32_t due = last + (wanted - passed);
    platform_.waiter.WaitUntilTick({}, std::min(due, kTicksPerDay));
    const std::uint32_t now = platform_.clock.ReadTickCount();
    passed += (now + kTicksPerDay - last) % kTicksPerDay;
    last = now;
  }
  lastPresentTick_ = last;
}

}  // namespace pollwright
