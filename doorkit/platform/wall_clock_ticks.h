// The door's tick count taken from the wall clock: the local time of day in PC timer ticks
// (18.2065 a second, 0 at midnight, 1,573,040 a day). It follows the wall clock, so a
// clock shifted or sped up for the process moves it too.
#pragma once

#include <cstdint>
#include <ctime>

#include "doorkit/devices/tick_clock.h"

namespace pollwright {

// Microseconds since local midnight at `moment` (wall-clock time).
std::int64_t MicrosecondsOfDay(const std::timespec& moment);
// The same for the present moment.
std::int64_t MicrosecondsOfDayNow();
// Timer ticks at `microsecondsOfDay`: whole milliseconds x 1193182 / 65536000, truncated,
// never beyond the last tick of the day.
std::uint32_t TicksAt(std::int64_t microsecondsOfDay);
// Microseconds of the day at which tick `tick` begins.
std::int64_t TickStart(std::uint32_t tick);

class WallClockTicks final : public TickClock {
 public:
  std::uint32_t ReadTickCount() override;
};

}  // namespace pollwright
