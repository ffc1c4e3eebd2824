// Splitting drop-file text into lines and noting a file that ends before a used line.
#include "app/drop_file_lines.h"

#include <utility>

namespace pollwright {
namespace {

// Cuts drop-file text into lines, then serves them by number while remembering the lowest one
// requested that the file lacks. A reader asks for its lines through Use and calls Result last,
// since a shortage noted afterwards would go unreported.
constexpr char kEndOfText = 26;  // Ctrl-Z

}  // namespace

std::vector<std::string> SplitDropFileLines(std::string_view text) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find(kEndOfText));
  std::vector<std::string> lines;
  // A final newline adds no empty line, but blank lines inside count: "a\r\n\nb\n" gives "a", "",
  // "b".
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string BaudText(const std::string& speed) {
  std::string text;
  text.reserve(speed.size() + 5);
  text.append(speed).append(" Baud");
  return text;
}

const std::string& DropFileLines::Use(int number, std::string_view what) {
  if (number >= 1 && static_cast<std::size_t>(number) <= lines_.size()) return lines_[number - 1];
  // Zero means nothing is missing yet; asking for 19 and then 12 of a ten-line file leaves 12.
  if (missingLine_ == 0 || number < missingLine_) {
    missingLine_ = number;
    missingWhat_ = what;
  }
  return noLine_;
}

std::string DropFileLines::Shortfall() const {
  const std::string where =
      lines_.empty() ? "is empty" : "ends at line " + std::to_string(lines_.size());
  return where + "; line " + std::to_string(missingLine_) + " (" + missingWhat_ + ") is needed";
}

DropFileResult DropFileLines::Result(CallerFields fields) const {
  if (!Complete()) return DropFileResult::Failure(Shortfall());
  return DropFileResult::Success(std::move(fields));
}

}  // namespace pollwright
