// Splitting text files into lines.
#include "app/shared/text_file_lines.h"

namespace pollwright {

std::vector<std::string> TextFileLines(std::string_view text, LastLineCr lastLineCr) {
  text = text.substr(0, text.find(kEndOfText));
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    const bool ended = end != std::string_view::npos;
    // "a\r\nb\r" gives "a" and "b" with Dropped, but "a" and "b\r" with Kept. At most one CR is
    // removed per line.
    if ((ended || lastLineCr == LastLineCr::Dropped) && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
    // Text that ends in LF leaves nothing over, so no empty last line is added.
    if (!ended) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace pollwright
