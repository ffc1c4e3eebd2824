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
// Timer ticks at `microsecondsOfDay`: whole milliseconds x 1193182 / 65536000, truncated,
// never beyond the last tick of the day.
std::uint32_t TicksAt(std::int64_t microsecondsOfDay);
// Microseconds of the day at which tick `tick` begins.
std::int64_t TickStart(std::uint32_t tick);

// The local time of day, read often and cheaply: the conversion to local time is made once a
// minute of the wall clock (a change of the zone's offset falls on a whole minute); within the
// minute the time of day is the clock's reading plus the offset found.
class TimeOfDay {
 public:
  std::int64_t MicrosecondsNow();
  std::int64_t MicrosecondsAt(const std::timespec& moment);

 private:
  std::time_t minuteStart_ = 0;
  std::int64_t secondOfDayAtMinute_ = -1;  // -1: nothing converted yet
};

// The count is read after every print, far more often than it changes (18 times a second):
// between the changes a glance at the coarse clock (no reading of the timer hardware) tells
// that the tick cannot have moved on yet, and the last count is given again.
class WallClockTicks final : public TickClock {
 public:
  WallClockTicks();
  std::uint32_t ReadTickCount() override;

 private:
  TimeOfDay timeOfDay_;
  std::uint32_t tick_ = 0;
  // Until the coarse clock reaches this moment (in nanoseconds of the clock, as lastExact_),
  // the count is still `tick_`; zero: unknown.
  std::int64_t sameTickUntil_ = 0;
  // The exact reading `tick_` was taken from, less one coarse step: a coarse clock behind it
  // has been set back.
  std::int64_t lastExact_ = 0;
  long coarseStepNanoseconds_ = 0;  // how far the coarse clock may lag behind
};

}  // namespace pollwright
