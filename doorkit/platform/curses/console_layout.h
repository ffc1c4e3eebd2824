// Where the 80 x 25 screen goes on a terminal of any size. On 25 rows or more and 80 columns
// or more it stands at the top left. On 24 rows the caller's 23 rows keep their place and the
// last row shows the status line (row 25), where status messages appear; the title row is
// left out. Anything smaller shows what fits and uses its last row to say how big the
// terminal is and what it needs.
#pragma once

#include <string>
#include <string_view>

#include "doorkit/screen/text_screen.h"

namespace pollwright {

struct ConsoleLayout {
  int height = TextScreen::kRows;    // the terminal's rows
  int width = TextScreen::kColumns;  // the terminal's columns

  // The terminal row (1-based) that shows the screen's `row`; 0 when it is not shown.
  int TerminalRow(int row) const;
  // The screen's columns that are shown (from column 1).
  int ShownColumns() const;
  // Too small for the caller's rows and the status line: the last row holds the note.
  bool TooSmall() const;
  // The note for a terminal that is too small, cut to its width.
  std::string Note() const;
};

// Where a short hint (a watcher's detach key) goes on the status rows: the right end of the
// title row when it is shown, else a gap on the status line (before the connection, or before
// the minutes); only over blank cells, so it never hides what the door shows. Row 0: nowhere.
struct HintPlace {
  int row = 0;
  int column = 0;
};
HintPlace PlaceHint(const ConsoleLayout& layout, const TextScreen& screen, std::string_view hint);

}  // namespace pollwright
