// The local display's cell grid.
#include "doorkit/screen/text_screen.h"

#include <algorithm>

namespace pollwright {
// Every cell starts as Cell's defaults (a space in attribute 7): nothing to fill again.
TextScreen::TextScreen() = default;

void TextScreen::WriteCells(int row, int column, std::string_view text, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const long long start = column;
  const long long end = start + static_cast<long long>(text.size()) - 1;
  const int first = static_cast<int>(std::max<long long>(start, 1));
  const int last = static_cast<int>(std::min<long long>(end, kColumns));
  if (first > last) return;
  Cell* cell = &cells_[IndexOf(row, first)];
  const char* byte = text.data() + (first - start);
  // The status rows are rewritten with what they already hold on every time check: only a
  // real change counts as one for the display.
  bool changed = false;
  for (int c = first; c <= last; ++c) {
    const Cell wanted{static_cast<std::uint8_t>(*byte++), attribute};
    changed = changed || !(*cell == wanted);
    *cell++ = wanted;
  }
  if (changed) Touched(row, row);
}

bool TextScreen::ClipRect(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  return top <= bottom && left <= right;
}

void TextScreen::ScrollRect(int top, int left, int bottom, int right, int lines, bool up,
                            std::uint8_t attribute) {
  if (!ClipRect(top, left, bottom, right)) return;
  const int height = bottom - top + 1;
  if (lines < 0) lines = 0;
  if (lines > height) lines = height;
  const Cell blank{' ', attribute};
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  auto rowStart = [&](int row) { return cells_.begin() + static_cast<long>(IndexOf(row, left)); };
  if (left == 1 && right == kColumns) {
    // Whole rows are contiguous: one block move, and the blank rows copied from one.
    const std::size_t kept = static_cast<std::size_t>(height - lines) * kColumns;
    std::array<Cell, kColumns> blankRow;
    blankRow.fill(blank);
    const int firstBlank = up ? bottom - lines + 1 : top;
    if (up) {
      std::copy_n(rowStart(top + lines), kept, rowStart(top));
    } else {
      std::copy_backward(rowStart(top), rowStart(top) + static_cast<long>(kept),
                         rowStart(bottom) + kColumns);
    }
    for (int row = firstBlank; row < firstBlank + lines; ++row) {
      std::copy(blankRow.begin(), blankRow.end(), rowStart(row));
    }
    Touched(top, bottom);
    return;
  }
  if (up) {
    for (int row = top; row <= bottom - lines; ++row) {
      std::copy_n(rowStart(row + lines), width, rowStart(row));
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row)
      std::fill_n(rowStart(row), width, blank);
  } else {
    for (int row = bottom; row >= top + lines; --row) {
      std::copy_n(rowStart(row - lines), width, rowStart(row));
    }
    for (int row = top; row < top + lines; ++row) std::fill_n(rowStart(row), width, blank);
  }
  Touched(top, bottom);
}

void TextScreen::FillRect(int top, int left, int bottom, int right, Cell cell) {
  if (!ClipRect(top, left, bottom, right)) return;
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  for (int row = top; row <= bottom; ++row) {
    std::fill_n(cells_.begin() + static_cast<long>(IndexOf(row, left)), width, cell);
  }
  Touched(top, bottom);
}

void TextScreen::Clear(std::uint8_t attribute) {
  // Nothing has changed since the grid was left blank in this attribute with the cursor home.
  if (generation_ == blankGeneration_ && attribute == blankAttribute_) return;
  cells_.fill(Cell{' ', attribute});
  visibleRow_ = 1;
  visibleColumn_ = 1;
  Touched(1, kRows);
  blankGeneration_ = generation_;
  blankAttribute_ = attribute;
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  text.reserve(kColumns);
  for (int c = 1; c <= kColumns; ++c)
    text.push_back(static_cast<char>(cells_[IndexOf(row, c)].character));
  return text;
}

}  // namespace pollwright
