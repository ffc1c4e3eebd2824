// What a running door tells the sysop's tools about its call: who the caller is, the minutes
// the status line shows, the screen the caller is on and how long they have typed nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pollwright {

// As the session hands it over: the texts stay the session's own.
struct NodeReport {
  std::string_view caller;
  std::string_view screen;
  std::int32_t minutesLeft = 0;
  std::int32_t idleSeconds = 0;
  bool operator==(const NodeReport&) const = default;
};

// The same, holding its texts, as a tool receives it or a console keeps it.
struct NodeReportCopy {
  std::string caller;
  std::string screen;
  std::int32_t minutesLeft = 0;
  std::int32_t idleSeconds = 0;
  NodeReport View() const { return {caller, screen, minutesLeft, idleSeconds}; }
};

}  // namespace pollwright
