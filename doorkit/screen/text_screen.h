// TextScreen: the 25 x 80 grid of character and attribute cells that is the sysop's local
// display. The interpreter draws rows 1 to 23 into it, the status rows 24 and 25 are written
// straight into it, and the console draws it onto a real terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pollwright {

// One cell: a code page 437 byte and a PC text attribute (bits 0-2 foreground, 3 bright,
// 4-6 background, 7 blink). Laid out as the two bytes of a text-mode video cell.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  TextScreen();  // every cell a space in attribute 7, visible cursor at (1, 1)

  // Rows and columns are 1-based. Reads outside the grid give a blank cell; writes outside
  // it are ignored.
  Cell At(int row, int column) const {
    return Inside(row, column) ? cells_[IndexOf(row, column)] : Cell{};
  }
  void Set(int row, int column, Cell cell) {
    if (!Inside(row, column)) return;
    cells_[IndexOf(row, column)] = cell;
    Touched(row, row);
  }

  // The cells of one row, column 1 first.
  using RowCells = std::array<Cell, kColumns>;

  // Writes the bytes of `text` into consecutive cells of `row` from `column`, each with
  // `attribute`; bytes beyond column 80 are dropped. Every byte is a glyph: nothing is
  // interpreted. The cursor does not move.
  void WriteCells(int row, int column, std::string_view text, std::uint8_t attribute);
  // WriteCells into the cells of one row held apart from the grid.
  static void WriteCellsInto(std::span<Cell, kColumns> cells, int column, std::string_view text,
                             std::uint8_t attribute);
  // Replaces every cell of `row` with `cells`; the row counts as changed only when one of its
  // cells does. Rows outside the grid are ignored.
  void WriteRow(int row, const RowCells& cells);
  // The cells of `row` from `column` to the row's end, for the interpreter to write glyphs
  // into (it never writes past its window's last column); the row counts as changed.
  Cell* CellsForWriting(int row, int column) {
    Touched(row, row);
    return &cells_[IndexOf(row, column)];
  }

  // Moves the rows of the rectangle (inclusive corners) up or down by `lines`; the uncovered
  // rows become spaces in `attribute`. `lines` at or above the height blanks the rectangle.
  // A rectangle that is reversed or off the grid changes nothing outside the grid.
  void ScrollRect(int top, int left, int bottom, int right, int lines, bool up,
                  std::uint8_t attribute);

  // Sets every cell of the rectangle (inclusive corners) to `cell`; the part off the grid and
  // a reversed rectangle change nothing.
  void FillRect(int top, int left, int bottom, int right, Cell cell);

  // Blanks the whole grid (all 25 rows) in `attribute` and homes the visible cursor; a grid
  // that is already so is left as it is (nothing changes, so the generation stays).
  void Clear(std::uint8_t attribute = 7);

  // Clamped to the grid; only a real move counts as a change.
  void SetVisibleCursor(int row, int column) {
    row = row < 1 ? 1 : (row > kRows ? kRows : row);
    column = column < 1 ? 1 : (column > kColumns ? kColumns : column);
    if (row == visibleRow_ && column == visibleColumn_) return;
    visibleRow_ = row;
    visibleColumn_ = column;
    ++generation_;
  }
  int VisibleRow() const { return visibleRow_; }
  int VisibleColumn() const { return visibleColumn_; }

  // Grows on every change of a cell or of the visible cursor, so a display can tell cheaply
  // whether anything needs drawing.
  std::uint64_t Generation() const { return generation_; }
  // The same for the cells of one row alone (the cursor aside), so a writer of a field can
  // tell that nothing else has written over it.
  std::uint64_t RowGeneration(int row) const {
    return row >= 1 && row <= kRows ? rowGenerations_[static_cast<std::size_t>(row - 1)] : 0;
  }

  // The characters of one row as bytes, for tests and diagnostics.
  std::string RowText(int row) const;

 private:
  static bool Inside(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }
  // Cuts the rectangle (inclusive corners) to the grid; false when nothing of it is left.
  static bool ClipRect(int& top, int& left, int& bottom, int& right);
  static std::size_t IndexOf(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }

  std::array<Cell, kRows * kColumns> cells_;
  int visibleRow_ = 1;
  int visibleColumn_ = 1;
  // A change of the cells of rows `top` to `bottom` (already inside the grid).
  void Touched(int top, int bottom) {
    ++generation_;
    for (int row = top; row <= bottom; ++row) ++rowGenerations_[static_cast<std::size_t>(row - 1)];
  }

  std::uint64_t generation_ = 0;
  std::array<std::uint64_t, kRows> rowGenerations_{};
  // The generation at which the grid was last left all blank in `blankAttribute_` with the
  // cursor home, as it starts and as Clear leaves it: every change moves the generation on.
  std::uint64_t blankGeneration_ = 0;
  std::uint8_t blankAttribute_ = Cell{}.attribute;
};

}  // namespace pollwright
