// The door's clock: the PC tick count of the time of day (about 18.2 a second, 0 at midnight,
// 1,573,040 a day).
#pragma once

#include <cstdint>

namespace pollwright {

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual std::uint32_t ReadTickCount() = 0;
};

}  // namespace pollwright
