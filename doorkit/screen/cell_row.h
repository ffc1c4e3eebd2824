// CellRow: one row of the local screen composed apart from it, blank in one attribute with
// texts written over it as WriteCells writes them, then put onto the screen in one step. A
// row redrawn from blank so fills its cells once, and changes only where the result differs.
#pragma once

#include <cstdint>
#include <string_view>

#include "doorkit/screen/text_screen.h"

namespace pollwright {

class CellRow {
 public:
  explicit CellRow(std::uint8_t attribute) : attribute_(attribute) {
    cells_.fill(Cell{' ', attribute});
  }

  // The bytes of `text` from `column` in the row's attribute, clipped as WriteCells clips.
  void Write(int column, std::string_view text) {
    TextScreen::WriteCellsInto(cells_, column, text, attribute_);
  }
  void WriteOnto(TextScreen& screen, int row) const { screen.WriteRow(row, cells_); }

 private:
  TextScreen::RowCells cells_;
  std::uint8_t attribute_;
};

}  // namespace pollwright
