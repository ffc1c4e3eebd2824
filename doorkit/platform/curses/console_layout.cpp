// The layouts of the screen on terminals smaller, equal to and larger than 80 x 25.
#include "doorkit/platform/curses/console_layout.h"

#include <algorithm>

namespace pollwright {
namespace {

constexpr int kCallerRows = 23;
constexpr int kTitleRow = 24;
constexpr int kStatusRow = 25;
constexpr int kConnectionColumn = 42;
constexpr int kMinutesColumn = 72;

bool Blank(const TextScreen& screen, int row, int column, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (screen.At(row, column + static_cast<int>(i)).character != ' ') return false;
  }
  return true;
}

}  // namespace

bool ConsoleLayout::TooSmall() const {
  return height < kCallerRows + 1 || width < TextScreen::kColumns;
}

int ConsoleLayout::TerminalRow(int row) const {
  if (row < 1 || row > TextScreen::kRows) return 0;
  if (TooSmall()) return row < height ? row : 0;
  if (height >= TextScreen::kRows) return row;
  // 24 rows: the title row gives way to the status line.
  if (row <= kCallerRows) return row;
  return row == kStatusRow ? kTitleRow : 0;
}

int ConsoleLayout::ShownColumns() const { return std::clamp(width, 0, TextScreen::kColumns); }

std::string ConsoleLayout::Note() const {
  const std::string note = "Terminal " + std::to_string(width) + "x" + std::to_string(height) +
                           ": the console needs 80x24";
  return note.substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

// The candidates in order: the title row's right end, the gap before the connection on the
// status line, the gap before the minutes. Each needs one blank cell before it as well.
HintPlace PlaceHint(const ConsoleLayout& layout, const TextScreen& screen, std::string_view hint) {
  if (hint.empty() || layout.TooSmall()) return {};
  const int length = static_cast<int>(hint.size());
  const HintPlace candidates[] = {
      {kTitleRow, TextScreen::kColumns - length},
      {kStatusRow, kConnectionColumn - 1 - length},
      {kStatusRow, kMinutesColumn - 1 - length},
  };
  for (const HintPlace& place : candidates) {
    if (layout.TerminalRow(place.row) == 0 || place.column < 2) continue;
    if (Blank(screen, place.row, place.column - 1, hint.size() + 1)) return place;
  }
  return {};
}

}  // namespace pollwright
