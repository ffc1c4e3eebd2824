// Timer ticks from the local time of day.
#include "doorkit/platform/wall_clock_ticks.h"

#include <algorithm>

namespace pollwright {
namespace {

constexpr std::int64_t kTickNumerator = 1193182;     // timer input clock, Hz
constexpr std::int64_t kTickDenominator = 65536000;  // 65536 counts a tick, per millisecond
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::time_t kMinute = 60;

std::int64_t SecondOfDay(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
}

}  // namespace

std::int64_t MicrosecondsOfDay(const std::timespec& moment) {
  return SecondOfDay(moment.tv_sec) * kMicrosecondsPerSecond + moment.tv_nsec / 1000;
}

std::int64_t TimeOfDay::MicrosecondsNow() {
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return MicrosecondsAt(now);
}

std::int64_t TimeOfDay::MicrosecondsAt(const std::timespec& moment) {
  const std::time_t intoMinute = moment.tv_sec - minuteStart_;
  if (secondOfDayAtMinute_ < 0 || intoMinute < 0 || intoMinute >= kMinute) {
    minuteStart_ = moment.tv_sec - ((moment.tv_sec % kMinute) + kMinute) % kMinute;
    secondOfDayAtMinute_ = SecondOfDay(minuteStart_);
  }
  const std::int64_t second = secondOfDayAtMinute_ + (moment.tv_sec - minuteStart_);
  // A zone whose offset has odd seconds reaches midnight inside a minute.
  if (second >= kSecondsPerDay) return MicrosecondsOfDay(moment);
  return second * kMicrosecondsPerSecond + moment.tv_nsec / 1000;
}

std::uint32_t TicksAt(std::int64_t microsecondsOfDay) {
  const std::int64_t milliseconds = std::max<std::int64_t>(microsecondsOfDay / 1000, 0);
  const std::int64_t ticks = milliseconds * kTickNumerator / kTickDenominator;
  // A leap second would reach past the day's last tick.
  return static_cast<std::uint32_t>(std::min<std::int64_t>(ticks, kTicksPerDay - 1));
}

std::int64_t TickStart(std::uint32_t tick) {
  // The first whole millisecond whose tick count reaches `tick`.
  const std::int64_t milliseconds =
      (static_cast<std::int64_t>(tick) * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
  return milliseconds * 1000;
}

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

// A reading of the clock as one count, so that two compare in one step.
std::int64_t Nanoseconds(const std::timespec& moment) {
  return static_cast<std::int64_t>(moment.tv_sec) * kNanosecondsPerSecond + moment.tv_nsec;
}

}  // namespace

WallClockTicks::WallClockTicks() {
  std::timespec step{};
  // Without a coarse clock (or with a step too large to help) every reading is exact.
  if (clock_getres(CLOCK_REALTIME_COARSE, &step) == 0 && step.tv_sec == 0) {
    coarseStepNanoseconds_ = step.tv_nsec;
  }
}

std::uint32_t WallClockTicks::ReadTickCount() {
  if (coarseStepNanoseconds_ > 0) {
    std::timespec coarse{};
    clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
    // The coarse clock is at most one step behind: still before the next tick by more than
    // that, the count cannot have changed. A clock set back starts over with an exact reading.
    const std::int64_t at = Nanoseconds(coarse);
    if (at < sameTickUntil_ && at >= lastExact_) return tick_;
  }
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t microseconds = timeOfDay_.MicrosecondsAt(now);
  tick_ = TicksAt(microseconds);
  // The next tick begins this many nanoseconds from now (the day's last tick ends at midnight).
  const std::int64_t untilNext =
      (tick_ + 1 >= kTicksPerDay ? 86400LL * 1000000 : TickStart(tick_ + 1)) - microseconds;
  sameTickUntil_ = Nanoseconds(now) + untilNext * 1000 - 2 * coarseStepNanoseconds_;
  lastExact_ = Nanoseconds(now) - coarseStepNanoseconds_;
  return tick_;
}

}  // namespace pollwright
