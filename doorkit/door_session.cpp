// The session object itself and the ways it gives the processor away: the idle pass between
// polls, drawing the console while the door works, the door's second count and timed pauses.
#include "doorkit/door.h"

#include <array>
#include <cstdlib>

#include "serial/closed_port.h"

namespace pollwright {

// Until DoorInit opens the line there is no caller: output reaches the local screen only.
Door::Door(Platform& platform, TextScreen& screen, LocalScreenSink& sink)
    : platform_(platform), screen_(screen), sink_(sink), port_(std::make_unique<ClosedPort>()) {}

Door::~Door() = default;

void Door::Idle() {
  FlushAndPresent(platform_.clock.ReadTickCount());
  const std::array<int, 2> descriptors{port_->Descriptor(), platform_.keyboard.Descriptor()};
  platform_.waiter.WaitForInputOrTick(descriptors);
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
  platform_.display.Report(
      NodeReport{text_[TextEntry::UserName], showing_, minutesShown_, idle});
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
    platform_.waiter.WaitForInputOrTick({});
    const std::uint32_t now = platform_.clock.ReadTickCount();
    passed += (now + kTicksPerDay - last) % kTicksPerDay;
    last = now;
  }
  lastPresentTick_ = last;
}

}  // namespace pollwright
