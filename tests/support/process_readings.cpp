// Reading /proc/PID/status and /proc/PID/maps, and strace's summary.
#include "support/process_readings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace pollwright::testing {

// Pulls single facts out of line-based text: a number or the mapped names from a process's /proc
// files, and a call count from a saved strace summary. Nothing is cached, so each reading opens
// its file afresh. A file that can't be opened ends the read loop at once, which leaves -1 or an
// empty set.
long ProcessStatusNumber(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol skips the blanks after the field name and stops at the unit, so "VmHWM:   5120 kB"
    // gives 5120.
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

std::set<std::string> MappedFileNames(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> names;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos) continue;  // anonymous memory, the stack, the vdso
    names.insert(std::filesystem::path(line.substr(path)).filename().string());
  }
  return names;
}

bool HasNameStartingWith(const std::set<std::string>& names, std::string_view prefix) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return name.starts_with(prefix); });
}

long StraceTotalCalls(const std::filesystem::path& summary) {
  std::ifstream in(summary);
  std::string line;
  long calls = -1;
  while (std::getline(in, line)) {
    if (line.find(" total") == std::string::npos) continue;
    std::istringstream fields(line);
    std::string percent, seconds, perCall;
    // The calls are the fourth column: "100.00 0.001234 3 400 total" gives 400.
    fields >> percent >> seconds >> perCall >> calls;
  }
  return calls;
}

}  // namespace pollwright::testing
