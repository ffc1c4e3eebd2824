// Splitting a screen file into the lines the door sends.
#include "app/screen_file_lines.h"

namespace pollwright {

std::vector<std::string> ScreenFileLines(std::string_view bytes) {
  constexpr char kEndOfFile = 26;
  bytes = bytes.substr(0, bytes.find(kEndOfFile));

  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace pollwright
