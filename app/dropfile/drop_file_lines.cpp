// The lines a drop-file reader uses, noting a file that ends before one of them.
#include "app/dropfile/drop_file_lines.h"

#include <utility>

namespace pollwright {

// The 5 is the length of " Baud": "38400" gives the ten characters "38400 Baud", and an empty
// speed gives " Baud".
std::string BaudText(std::string_view speed) {
  std::string text;
  text.reserve(speed.size() + 5);
  text.append(speed).append(" Baud");
  return text;
}

std::string_view DropFileLines::Use(int number, std::string_view what) {
  if (number >= 1 && static_cast<std::size_t>(number) <= lines_.size()) return lines_[number - 1];
  // Keeps the lowest missing number whatever the order of calls: with three lines, asking for 6, 9
  // and 10 reports 6.
  if (missingLine_ == 0 || number < missingLine_) {
    missingLine_ = number;
    missingWhat_ = what;
  }
  return {};
}

std::string DropFileLines::Shortfall() const {
  const std::string where =
      lines_.empty() ? "is empty" : "ends at line " + std::to_string(lines_.size());
  return where + "; line " + std::to_string(missingLine_) + " (" + missingWhat_ + ") is needed";
}

// Call it after the last Use, as a line missed later would go unreported.
DropFileResult DropFileLines::Result(CallerFields fields) const {
  if (!Complete()) return DropFileResult::Failure(Shortfall());
  return DropFileResult::Success(std::move(fields));
}

}  // namespace pollwright
