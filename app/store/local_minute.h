// A moment on the local wall clock to the minute, as the sysop gives a topic's closing time:
// "YYYY-MM-DD HH:MM". Moments compare by their fields, which is the order of local time.
#pragma once

#include <compare>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace pollwright {

struct LocalMinute {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to the month's last day
  int hour = 0;   // 0 to 23
  int minute = 0;
  auto operator<=>(const LocalMinute&) const = default;
};

// "2027-01-05 18:00" exactly (four, two, two, two and two digits), a real date and time of
// day; nothing for anything else.
std::optional<LocalMinute> ParseLocalMinute(std::string_view text);
std::string FormatLocalMinute(const LocalMinute& moment);

// The local time `seconds` since the epoch falls in.
LocalMinute LocalMinuteOf(std::time_t seconds);
// The local time now, from the wall clock.
LocalMinute CurrentLocalMinute();

}  // namespace pollwright
