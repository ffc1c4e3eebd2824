// Splitting text files into lines.
#include "app/shared/text_file_lines.h"

namespace pollwright {
namespace {

// Room for a whole screen file (25 rows) or the longest run of lines a drop-file reader looks
// at (32), so the usual file is split without the list growing.
constexpr std::size_t kUsualMostLines = 32;

}  // namespace

std::vector<std::string_view> TextFileLines(std::string_view text, LastLineCr lastLineCr) {
  text = text.substr(0, text.find(kEndOfText));
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  lines.reserve(kUsualMostLines);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    const bool ended = end != std::string_view::npos;
    if ((ended || lastLineCr == LastLineCr::Dropped) && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (!ended) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace pollwright
