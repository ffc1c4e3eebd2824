// The door's clock: the PC tick count of the time of day (about 18.2 a second, 0 at midnight,
// 1,573,040 a day).
#pragma once

#include <cstdint>

namespace pollwright {

// The tick count restarts after this many ticks, at midnight.
inline constexpr std::uint32_t kTicksPerDay = 1573040;
// A door second is 18 ticks; a day has 87391 of them (the last, short one dropped).
inline constexpr std::uint32_t kTicksPerSecond = 18;
inline constexpr std::int32_t kDoorSecondsPerDay =
    static_cast<std::int32_t>(kTicksPerDay / kTicksPerSecond);
inline constexpr std::int32_t kSecondsPerMinute = 60;

// True when the second count went from `before` to `now` by passing midnight: a drop of more
// than half a day. A smaller step back is the wall clock being set back a little (by the
// time service, or the sysop), not a new day.
inline bool PassedMidnight(std::int32_t before, std::int32_t now) {
  return now < before - kDoorSecondsPerDay / 2;
}

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual std::uint32_t ReadTickCount() = 0;
};

}  // namespace pollwright
