// The local display's cell grid.
#include "doorkit/text_screen.h"

#include <algorithm>

namespace pollwright {
namespace {

// Positions count from 1, so row 0 or column 0 is outside. IndexOf does no check of its own and
// relies on this test or on clipping.
bool Inside(int row, int column) {
  return row >= 1 && row <= TextScreen::kRows && column >= 1 && column <= TextScreen::kColumns;
}

// Cells lie row after row: with 80 columns, (1, 1) is index 0 and (2, 1) is index 80.
std::size_t IndexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TextScreen::kColumns + (column - 1));
}

}  // namespace

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::At(int row, int column) const {
  if (!Inside(row, column)) return Cell{};
  return cells_[IndexOf(row, column)];
}

// A cell set to the value it already holds still raises the generation.
void TextScreen::Set(int row, int column, Cell cell) {
  if (!Inside(row, column)) return;
  cells_[IndexOf(row, column)] = cell;
  ++generation_;
}

void TextScreen::WriteCells(int row, int column, std::string_view text,
                            std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    // Bytes past the right edge end the loop, since later ones lie further right; bytes left of
    // column 1 are only skipped, as later ones may still land. From column -1, the third byte is
    // the first one written.
    if (c > kColumns) break;
    if (c < 1) continue;
    cells_[IndexOf(row, c)] = Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
  ++generation_;
}

void TextScreen::ScrollRect(int top, int left, int bottom, int right, int lines, bool up,
                            std::uint8_t attribute) {
  // Clipping comes first because the height, the width and every index below depend on corners
  // that are inside the grid.
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines < 0) lines = 0;
  // When `lines` equals the height, the move loop runs no times and the fill loop blanks every
  // row.
  if (lines > height) lines = height;
  const Cell blank{' ', attribute};
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  auto rowStart = [&](int row) { return cells_.begin() + static_cast<long>(IndexOf(row, left)); };
  if (up) {
    // Going from the top down, each row is read before it is overwritten. For rows 5 to 10 and two
    // lines, 7 goes to 5 and so on to 10 to 8, then 9 and 10 are blanked.
    for (int row = top; row <= bottom - lines; ++row) {
      std::copy_n(rowStart(row + lines), width, rowStart(row));
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) std::fill_n(rowStart(row), width, blank);
  } else {
    // Moving down needs the opposite order, from the bottom up, or a row would be overwritten
    // before it had been copied.
    for (int row = bottom; row >= top + lines; --row) {
      std::copy_n(rowStart(row - lines), width, rowStart(row));
    }
    for (int row = top; row < top + lines; ++row) std::fill_n(rowStart(row), width, blank);
  }
  ++generation_;
}

void TextScreen::FillRect(int top, int left, int bottom, int right, Cell cell) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  if (top > bottom || left > right) return;
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  for (int row = top; row <= bottom; ++row) {
    std::fill_n(cells_.begin() + static_cast<long>(IndexOf(row, left)), width, cell);
  }
  ++generation_;
}

void TextScreen::Clear(std::uint8_t attribute) {
  cells_.fill(Cell{' ', attribute});
  visibleRow_ = 1;
  visibleColumn_ = 1;
  ++generation_;
}

void TextScreen::SetVisibleCursor(int row, int column) {
  // Clamping comes before the comparison, so a position off the grid that clamps to where the
  // cursor already stands is no change.
  row = std::clamp(row, 1, kRows);
  column = std::clamp(column, 1, kColumns);
  if (row == visibleRow_ && column == visibleColumn_) return;
  visibleRow_ = row;
  visibleColumn_ = column;
  ++generation_;
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  // A row off the grid gives an empty string; any other gives one byte for each column, trailing
  // spaces included and attributes left out.
  if (row < 1 || row > kRows) return text;
  text.reserve(kColumns);
  for (int c = 1; c <= kColumns; ++c) text.push_back(static_cast<char>(cells_[IndexOf(row, c)].character));
  return text;
}

}  // namespace pollwright
