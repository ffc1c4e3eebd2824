// Reading /proc/PID/status and strace's summary.
#include "support/process_readings.h"

#include <fstream>
#include <sstream>
#include <string>

namespace pollwright::testing {

// Both functions scan text line by line and return -1 when nothing matches; the first stops at the
// first matching line, while the second reads on and keeps the fourth column of the last match.
long ProcessStatusNumber(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol skips the blanks after the field and stops at a unit, so "VmHWM:  1234 kB" gives 1234.
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

long StraceTotalCalls(const std::filesystem::path& summary) {
  std::ifstream in(summary);
  std::string line;
  long calls = -1;
  while (std::getline(in, line)) {
    if (line.find(" total") == std::string::npos) continue;
    std::istringstream fields(line);
    std::string percent, seconds, perCall;
    fields >> percent >> seconds >> perCall >> calls;
  }
  return calls;
}

}  // namespace pollwright::testing
