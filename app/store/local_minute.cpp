// Reading, writing and taking the local time to the minute.
#include "app/store/local_minute.h"

#include <cstdio>

namespace pollwright {
namespace {

// Converts between fixed-width minute text, clock seconds and LocalMinute. Parsing checks length,
// separators, digits and ranges in that order, each step relying on the one before; formatting
// does no range checks.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The `width` digits at `at` of `text` as a number; nothing when any of them is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // "07" goes 0, then 0 * 10 + 7 = 7.
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<LocalMinute> ParseLocalMinute(std::string_view text) {
  constexpr std::string_view kShape = "YYYY-MM-DD HH:MM";
  // Only the length of kShape matters; it keeps every fixed index below inside `text`.
  if (text.size() != kShape.size()) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return std::nullopt;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  // The month tests come first so that short-circuiting shields DaysInMonth: 2023-02-29 is
  // refused, 2024-02-29 passes.
  if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  if (*hour > 23 || *minute > 59) return std::nullopt;
  return LocalMinute{*year, *month, *day, *hour, *minute};
}

std::string FormatLocalMinute(const LocalMinute& m) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                m.minute);
  return text;
}

LocalMinute LocalMinuteOf(std::time_t seconds) {
  std::tm parts = {};
  ::localtime_r(&seconds, &parts);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

LocalMinute CurrentLocalMinute() { return LocalMinuteOf(std::time(nullptr)); }

}  // namespace pollwright
