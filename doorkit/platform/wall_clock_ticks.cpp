// Timer ticks from the local time of day.
#include "doorkit/platform/wall_clock_ticks.h"

#include <algorithm>

namespace pollwright {
namespace {

constexpr std::int64_t kTickNumerator = 1193182;       // timer input clock, Hz
constexpr std::int64_t kTickDenominator = 65536000;    // 65536 counts a tick, per millisecond
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

}  // namespace

std::int64_t MicrosecondsOfDay(const std::timespec& moment) {
  std::tm local{};
  localtime_r(&moment.tv_sec, &local);
  const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return seconds * kMicrosecondsPerSecond + moment.tv_nsec / 1000;
}

std::int64_t MicrosecondsOfDayNow() {
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return MicrosecondsOfDay(now);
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

std::uint32_t WallClockTicks::ReadTickCount() { return TicksAt(MicrosecondsOfDayNow()); }

}  // namespace pollwright
