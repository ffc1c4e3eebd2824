// TextScreen, the cell grid, and rows composed apart from it: writing, scrolling and filling
// rectangles, clipping at the grid's edges, and the generation count a display uses to notice
// changes.
#include "doorkit/screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/screen/cell_row.h"

namespace pollwright {
namespace {

// Rows 1-4 hold "r1.." to "r4.." in columns 1-4.
TextScreen FourRows() {
  // Rows are four characters wide in the blank attribute 7, so a test sees at once which cells
  // moved. Equal calls give equal generation counts, so a second FourRows() can stand for
  // "untouched since setup".
  TextScreen screen;
  for (int row = 1; row <= 4; ++row) screen.WriteCells(row, 1, "r" + std::to_string(row) + "..", 7);
  return screen;
}

// RowText gives all 80 columns; the default width of 4 cuts out just what FourRows wrote.
std::string Left(const TextScreen& screen, int row, int width = 4) {
  return screen.RowText(row).substr(0, static_cast<std::size_t>(width));
}

TEST(TextScreen, StartsBlankInAttribute7WithTheCursorHome) {
  TextScreen screen;
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 7}));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 7}));
  EXPECT_EQ(screen.VisibleRow(), 1);
  EXPECT_EQ(screen.VisibleColumn(), 1);
}

TEST(TextScreen, WriteCellsClipsAtTheEdgesAndInterpretsNothing) {
  TextScreen screen;
  // Three of the six bytes fit: a, b and c take columns 78, 79 and 80. The rest is dropped, not
  // wrapped, which is why row 4 is checked for a blank first cell.
  screen.WriteCells(3, 78, "abcdef", 0x1E);
  EXPECT_EQ(screen.RowText(3).substr(77), "abc");
  EXPECT_EQ(screen.At(3, 80), (Cell{'c', 0x1E}));
  EXPECT_EQ(screen.At(4, 1), (Cell{' ', 7}));
  // Columns count from 1, so x falls at -1 and y at 0, both off the left edge. The CR lands in
  // column 1 as an ordinary character and z in column 2; a screen that obeyed the CR would not
  // hold it.
  screen.WriteCells(5, -1, "xy\rz", 7);
  EXPECT_EQ(Left(screen, 5, 2), "\rz");
  screen.WriteCells(26, 1, "never", 7);
  screen.WriteCells(0, 1, "never", 7);
  EXPECT_EQ(screen.At(0, 1), (Cell{' ', 7}));
}

// A row rewritten with what it holds is no change for a display; a change in any cell is.
TEST(TextScreen, RewritingCellsCountsOnlyRealChanges) {
  TextScreen screen = FourRows();
  std::uint64_t before = screen.Generation();
  screen.WriteCells(2, 1, "r2..", 7);
  // x, y and z fall at columns -2, -1 and 0, then r and 2 land on columns 1 and 2.
  screen.WriteCells(2, -2, "xyzr2", 7);   // the part inside the row is what it holds
  screen.WriteCells(2, 79, "  gone", 7);  // columns 79 and 80 are blank already
  EXPECT_EQ(screen.Generation(), before);
  // The per-row count is compared with that of a fresh screen built by the same calls, so even one
  // needless bump of row 2 shows.
  EXPECT_EQ(screen.RowGeneration(2), FourRows().RowGeneration(2));

  screen.WriteCells(2, 4, ".", 0x1E);  // the same byte in another attribute
  EXPECT_GT(screen.Generation(), before);
  EXPECT_EQ(screen.At(2, 4), (Cell{'.', 0x1E}));
  EXPECT_EQ(screen.RowGeneration(3), FourRows().RowGeneration(3));

  TextScreen::RowCells cells;
  // The array must equal row 3 in all 80 cells, the 76 blanks and their attribute included, or the
  // first WriteRow below would count as a change.
  cells.fill(Cell{' ', 7});
  cells[0] = Cell{'r', 7};
  cells[1] = Cell{'3', 7};
  cells[2] = Cell{'.', 7};
  cells[3] = Cell{'.', 7};
  before = screen.Generation();
  screen.WriteRow(3, cells);
  screen.WriteRow(0, cells);
  screen.WriteRow(26, cells);
  EXPECT_EQ(screen.Generation(), before);
  // The array counts from 0, so index 79 is column 80. A difference in the very last cell must
  // still be noticed.
  cells[79] = Cell{'!', 0x4E};
  screen.WriteRow(3, cells);
  EXPECT_GT(screen.Generation(), before);
  EXPECT_EQ(screen.At(3, 80), (Cell{'!', 0x4E}));
  EXPECT_EQ(Left(screen, 3), "r3..");
  EXPECT_EQ(Left(screen, 4), "r4..");
}

// A row composed apart is blank in its attribute, clips its texts as WriteCells does, and
// lands on the screen whole.
TEST(CellRow, ComposesARowAndPutsItOnTheScreenWhole) {
  TextScreen screen = FourRows();
  CellRow row(0x1B);
  // Only c and d are inside, at columns 1 and 2; a and b would be at -1 and 0.
  row.Write(-1, "abcd");
  row.Write(78, "wxyz");
  row.Write(40, "mid");
  row.Write(81, "never");
  row.WriteOnto(screen, 2);
  // The pieces add up to the full row: 2 + 37 + 3 + 35 + 3 = 80, with "mid" in columns 40-42 and
  // "wxy" in 78-80.
  const std::string expected = "cd" + std::string(37, ' ') + "mid" + std::string(35, ' ') + "wxy";
  EXPECT_EQ(screen.RowText(2), expected);
  // Write takes no attribute of its own, so text and gaps alike must carry the one given to the
  // constructor.
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    ASSERT_EQ(screen.At(2, column).attribute, 0x1B) << column;
  }
  EXPECT_EQ(Left(screen, 1), "r1..");
  EXPECT_EQ(Left(screen, 3), "r3..");
}

TEST(TextScreen, OutsideCellsReadBlankAndIgnoreWrites) {
  TextScreen screen;
  const std::uint64_t before = screen.Generation();
  screen.Set(0, 5, Cell{'x', 1});
  screen.Set(26, 5, Cell{'x', 1});
  screen.Set(5, 81, Cell{'x', 1});
  EXPECT_EQ(screen.At(26, 5), (Cell{' ', 7}));
  EXPECT_EQ(screen.Generation(), before);
}

TEST(TextScreen, ScrollRectMovesOnlyTheRectangle) {
  TextScreen up = FourRows();
  // The rectangle is rows 2-4, columns 2-3, moved up one line. Columns 1 and 4 stay put, so row 4
  // keeps its r and last dot around two vacated cells: "r  .".
  up.ScrollRect(2, 2, 4, 3, 1, true, 0x40);
  EXPECT_EQ(Left(up, 1), "r1..");
  EXPECT_EQ(Left(up, 2), "r3..");
  EXPECT_EQ(Left(up, 3), "r4..");
  EXPECT_EQ(Left(up, 4), "r  .");
  // Vacated cells take the attribute passed to the scroll; the neighbour in column 4 lies outside
  // and keeps 7.
  EXPECT_EQ(up.At(4, 2).attribute, 0x40);
  EXPECT_EQ(up.At(4, 4).attribute, 7);
  EXPECT_EQ(up.At(2, 1).character, 'r');
  EXPECT_EQ(up.At(2, 2).character, '3');

  TextScreen down = FourRows();
  // Moving three rows down by two leaves only old row 1, now in row 3. Old rows 2 and 3 are pushed
  // out at the bottom and must not spill into row 4.
  down.ScrollRect(1, 1, 3, 80, 2, false, 7);
  EXPECT_EQ(Left(down, 1), "    ");
  EXPECT_EQ(Left(down, 2), "    ");
  EXPECT_EQ(Left(down, 3), "r1..");
  EXPECT_EQ(Left(down, 4), "r4..");
}

TEST(TextScreen, ScrollRectOfTheFullHeightOrMoreBlanks) {
  // The rectangle is three rows high, so the counts are exactly its height, one more, and far
  // more. An odd count scrolls down and an even one up, which covers both directions.
  for (int lines : {3, 4, 200}) {
    TextScreen screen = FourRows();
    screen.ScrollRect(1, 1, 3, 80, lines, lines % 2 == 0, 0x17);
    EXPECT_EQ(Left(screen, 1), "    ") << lines;
    EXPECT_EQ(Left(screen, 3), "    ") << lines;
    EXPECT_EQ(screen.At(3, 80).attribute, 0x17) << lines;
    EXPECT_EQ(Left(screen, 4), "r4..") << lines;
  }
}

TEST(TextScreen, ScrollRectReversedOrOffTheGridChangesNothingOutsideIt) {
  TextScreen screen = FourRows();
  // In turn: bottom above top, right edge left of the left edge, and a rectangle wholly below row
  // 25. None of them may be swapped into order or pulled onto the grid.
  screen.ScrollRect(3, 1, 2, 80, 1, true, 0x40);
  screen.ScrollRect(1, 5, 4, 4, 1, true, 0x40);
  screen.ScrollRect(26, 1, 30, 80, 1, true, 0x40);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(Left(screen, row), "r" + std::to_string(row) + "..");
  screen.ScrollRect(24, 79, 40, 90, 1, true, 0x40);  // clipped to rows 24-25, columns 79-80
  EXPECT_EQ(screen.At(25, 80).attribute, 0x40);
  EXPECT_EQ(screen.At(25, 78).attribute, 7);
}

TEST(TextScreen, FillRectClipsAndIgnoresReversedRectangles) {
  TextScreen screen;
  screen.FillRect(24, 79, 30, 99, Cell{'#', 0x4E});
  EXPECT_EQ(screen.At(25, 80), (Cell{'#', 0x4E}));
  EXPECT_EQ(screen.At(24, 79), (Cell{'#', 0x4E}));
  EXPECT_EQ(screen.At(23, 80), (Cell{' ', 7}));
  const std::uint64_t before = screen.Generation();
  // Bottom 4 lies above top 5. If the two were swapped, cell (5, 5) would be filled.
  screen.FillRect(5, 5, 4, 5, Cell{'#', 0x4E});
  EXPECT_EQ(screen.At(5, 5), (Cell{' ', 7}));
  EXPECT_EQ(screen.Generation(), before);
}

TEST(TextScreen, ClearBlanksEveryRowAndHomesTheVisibleCursor) {
  TextScreen screen = FourRows();
  screen.SetVisibleCursor(10, 10);
  screen.Clear(0x1F);
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.VisibleRow(), 1);
  EXPECT_EQ(screen.VisibleColumn(), 1);
}

// Whatever changed the grid after it was last blanked, a Clear blanks it again; only a grid
// already blank in that attribute with the cursor home is left as it is.
TEST(TextScreen, ClearAfterAnyChangeBlanksAgainAndAfterNoneChangesNothing) {
  // The changes are plain function pointers, which works because the lambdas in the table capture
  // nothing.
  struct Case {
    const char* what;
    void (*change)(TextScreen&);
  };
  const Case cases[] = {
      {"a written cell", [](TextScreen& s) { s.WriteCells(25, 80, "x", 7); }},
      {"a set cell",
       [](TextScreen& s) {
         // The character stays a blank here and only the attribute differs, so with attribute 7 a
         // check of characters alone would miss it. In the 0x1F round the cell already holds this
         // value.
         s.Set(1, 1, Cell{' ', 0x1F});
       }},
      {"cells written through the interpreter's row",
       [](TextScreen& s) { s.CellsForWriting(12, 40)->character = 'y'; }},
      {"a filled rectangle",
       [](TextScreen& s) {
         s.FillRect(3, 3, 4, 4, Cell{'#', 7});
       }},
      {"a scroll", [](TextScreen& s) { s.ScrollRect(1, 1, 25, 80, 1, true, 0x40); }},
      {"a moved cursor", [](TextScreen& s) { s.SetVisibleCursor(2, 1); }},
  };
  for (const std::uint8_t attribute : {std::uint8_t{7}, std::uint8_t{0x1F}}) {
    for (const Case& c : cases) {
      TextScreen screen;
      // This first Clear puts the screen in the state where a second one could be skipped; the
      // change after it must undo that.
      screen.Clear(attribute);
      c.change(screen);
      screen.Clear(attribute);
      for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
          // The assertion ends the test at the first wrong cell, instead of reporting up to 25 *
          // 80 = 2000 of them.
          ASSERT_EQ(screen.At(row, column), (Cell{' ', attribute}))
              << c.what << " at " << row << "," << column;
        }
      }
      EXPECT_EQ(screen.VisibleRow(), 1) << c.what;
      EXPECT_EQ(screen.VisibleColumn(), 1) << c.what;
    }
  }
  TextScreen screen;
  const std::uint64_t fresh = screen.Generation();
  // Clear without an argument uses attribute 7, which a new screen already has, so the count must
  // stand still.
  screen.Clear();
  EXPECT_EQ(screen.Generation(), fresh);
  screen.Clear(0x1F);
  const std::uint64_t blanked = screen.Generation();
  EXPECT_GT(blanked, fresh);
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0x1F}));
  // A write that changes nothing must not cost the next Clear its shortcut.
  screen.WriteCells(10, 1, "  ", 0x1F);  // what the cells hold already
  screen.Clear(0x1F);
  EXPECT_EQ(screen.Generation(), blanked);
  screen.Clear();
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 7}));
}

TEST(TextScreen, VisibleCursorIsClampedAndCountsOnlyRealMoves) {
  TextScreen screen;
  screen.SetVisibleCursor(30, 90);
  EXPECT_EQ(screen.VisibleRow(), 25);
  EXPECT_EQ(screen.VisibleColumn(), 80);
  const std::uint64_t before = screen.Generation();
  // Both requests come to (25, 80), where the cursor already is: the comparison has to be made
  // after clamping, or (30, 90) would count as a move each time.
  screen.SetVisibleCursor(30, 90);
  screen.SetVisibleCursor(25, 80);
  EXPECT_EQ(screen.Generation(), before);
  screen.SetVisibleCursor(5, 6);
  EXPECT_GT(screen.Generation(), before);
}

}  // namespace
}  // namespace pollwright
