// The local display's cell grid.
#include "doorkit/screen/text_screen.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace pollwright {
// Every cell starts as Cell's defaults (a space in attribute 7): nothing to fill again.
TextScreen::TextScreen() = default;

namespace {

// The part of `text` that, written from `column`, falls inside columns 1 to 80 of a row: the
// column of its first byte and its bytes (none when nothing of it does).
struct PartInRow {
  int first = 1;
  std::string_view bytes;
};

PartInRow ClipToRow(int column, std::string_view text) {
  const long long start = column;
  const long long end = start + static_cast<long long>(text.size()) - 1;
  const long long first = std::max<long long>(start, 1);
  const long long last = std::min<long long>(end, TextScreen::kColumns);
  if (first > last) return {};
  return {static_cast<int>(first), text.substr(static_cast<std::size_t>(first - start),
                                               static_cast<std::size_t>(last - first + 1))};
}

// Writes `part` into the row whose column 1 is `row`.
void WritePart(Cell* row, const PartInRow& part, std::uint8_t attribute) {
  Cell* cell = row + (part.first - 1);
  for (const char byte : part.bytes) *cell++ = Cell{static_cast<std::uint8_t>(byte), attribute};
}

}  // namespace

void TextScreen::WriteCells(int row, int column, std::string_view text, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const PartInRow part = ClipToRow(column, text);
  Cell* const rowCells = &cells_[IndexOf(row, 1)];
  const Cell* cell = rowCells + (part.first - 1);
  // The status rows are rewritten with what they already hold on every time check: only a
  // real change counts as one for the display.
  const bool same =
      std::equal(part.bytes.begin(), part.bytes.end(), cell, [&](char byte, Cell held) {
        return held == Cell{static_cast<std::uint8_t>(byte), attribute};
      });
  if (same) return;
  WritePart(rowCells, part, attribute);
  Touched(row, row);
}

void TextScreen::WriteCellsInto(std::span<Cell, kColumns> cells, int column, std::string_view text,
                                std::uint8_t attribute) {
  WritePart(cells.data(), ClipToRow(column, text), attribute);
}

// Cells compare as their two bytes, so a whole row compares and copies as one block.
static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);

void TextScreen::WriteRow(int row, const RowCells& cells) {
  if (row < 1 || row > kRows) return;
  Cell* start = &cells_[IndexOf(row, 1)];
  if (std::memcmp(start, cells.data(), sizeof(RowCells)) == 0) return;
  std::memcpy(start, cells.data(), sizeof(RowCells));
  Touched(row, row);
}

// The corners are cut in place, so callers go on with the clipped values. IndexOf checks nothing,
// so a false result has to stop them before they form an index.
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
  // The height is that of the clipped rectangle: rows 20 to 30 leave six rows, so six lines or
  // more blank them all.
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
      // Moving down, the target overlaps the end of the source, so the copy runs from the last
      // cell back. For rows 1 to 23 and two lines, 21 rows (1680 cells) move from rows 1-21 to
      // rows 3-23.
      std::copy_backward(rowStart(top), rowStart(top) + static_cast<long>(kept),
                         rowStart(bottom) + kColumns);
    }
    for (int row = firstBlank; row < firstBlank + lines; ++row) {
      std::copy(blankRow.begin(), blankRow.end(), rowStart(row));
    }
    Touched(top, bottom);
    return;
  }
  // A narrower rectangle is moved row by row so that the cells left and right of it stay as they
  // are.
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
