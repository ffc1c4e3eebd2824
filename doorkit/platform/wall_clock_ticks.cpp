// Timer ticks from the local time of day.
#include "doorkit/platform/wall_clock_ticks.h"

#include <algorithm>

namespace pollwright {
namespace {

constexpr std::int64_t kTickNumerator = 1193182;       // timer input clock, Hz
constexpr std::int64_t kTickDenominator = 65536000;    // 65536 counts a tick, per millisecond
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

std::uint32_t WallClockTicks::ReadTickCount() { return TicksAt(timeOfDay_.MicrosecondsNow()); }

}  // namespace pollwright
