// The lines of a line-oriented drop file: handing the readers the lines they use while noting
// the first one the file is too short to hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/dropfile/drop_file.h"

namespace pollwright {

// A speed line as display text: the line followed by " Baud".
std::string BaudText(std::string_view speed);

// The lines a reader uses, by number from 1. A line past the end of the file reads as empty
// and is noted, so the reader can take all its fields and then ask whether the file held
// them. Lines a reader only skips are never asked for, so they may be missing at the end.
// The lines are views into the file's bytes; a reader copies only the fields it keeps.
class DropFileLines {
 public:
  explicit DropFileLines(const std::vector<std::string_view>& lines) : lines_(lines) {}

  // Line `number`; `what` names its use for the message when the file ends before it.
  std::string_view Use(int number, std::string_view what);

  bool Complete() const { return missingLine_ == 0; }
  // For an incomplete file: where it ends and the first used line it lacks, e.g.
  // "ends at line 12; line 19 (minutes left) is needed".
  std::string Shortfall() const;
  // `fields` when the file held every line used, else the shortfall as the error.
  DropFileResult Result(CallerFields fields) const;

 private:
  const std::vector<std::string_view>& lines_;
  int missingLine_ = 0;
  std::string missingWhat_;
};

}  // namespace pollwright
