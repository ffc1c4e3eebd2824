// Where the screen goes on terminals of every size, and where a watcher's hint may stand.
#include "doorkit/platform/curses/console_layout.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(ConsoleLayout, EachTerminalSizeShowsTheRowsThatFit) {
  const struct {
    int height, width;
    int row23, row24, row25;  // terminal rows showing the screen's rows 23, 24, 25
    int columns;
    bool note;
  } cases[] = {
      {25, 80, 23, 24, 25, 80, false},
      {50, 132, 23, 24, 25, 80, false},  // larger: the top left
      {24, 80, 23, 0, 24, 80, false},    // the title row gives way to the status line
      {24, 100, 23, 0, 24, 80, false},
      {23, 80, 0, 0, 0, 80, true},  // one row short: the note takes the last row
      {20, 60, 0, 0, 0, 60, true},
      {30, 79, 23, 24, 25, 79, true},
  };
  for (const auto& c : cases) {
    const ConsoleLayout layout{c.height, c.width};
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(layout.TerminalRow(1), 1);
    EXPECT_EQ(layout.TerminalRow(23), c.row23);
    EXPECT_EQ(layout.TerminalRow(24), c.row24);
    EXPECT_EQ(layout.TerminalRow(25), c.row25);
    EXPECT_EQ(layout.ShownColumns(), c.columns);
    EXPECT_EQ(layout.TooSmall(), c.note);
  }
  const ConsoleLayout small{20, 60};
  EXPECT_EQ(small.TerminalRow(19), 19);
  EXPECT_EQ(small.TerminalRow(20), 0) << "the last row is the note's";
  EXPECT_EQ(small.Note(), "Terminal 60x20: the console needs 80x24");
  EXPECT_EQ(ConsoleLayout({10, 12}).Note(), "Terminal 12x");
}

TEST(ConsoleLayout, AHintStandsOnBlankStatusCellsOnly) {
  TextScreen screen;
  screen.WriteCells(24, 35, " Pollwright", 0x1B);
  screen.WriteCells(25, 2, "Jane Doe", 0x1B);
  screen.WriteCells(25, 42, "38400 Baud (Fossil)", 0x1B);
  screen.WriteCells(25, 72, " 44 min. ", 0x1B);
  const std::string hint = "Alt-D detach";

  const HintPlace tall = PlaceHint(ConsoleLayout{25, 80}, screen, hint);
  EXPECT_EQ(tall.row, 24);
  EXPECT_EQ(tall.column, 68);
  // On 24 rows the title row is not shown: a gap of the status line, where it is free.
  const HintPlace low = PlaceHint(ConsoleLayout{24, 80}, screen, hint);
  EXPECT_EQ(low.row, 25);
  EXPECT_EQ(low.column, 29);
  screen.WriteCells(25, 2, "Bartholomew Longname-Smythe", 0x1B);  // reaches column 28
  EXPECT_EQ(PlaceHint(ConsoleLayout{24, 80}, screen, hint).row, 0) << "would cover (Fossil)";
  screen.WriteCells(25, 42, "38400 Baud         ", 0x1B);
  const HintPlace later = PlaceHint(ConsoleLayout{24, 80}, screen, hint);
  EXPECT_EQ(later.row, 25);
  EXPECT_EQ(later.column, 59);

  screen.WriteCells(24, 70, "Exceeded  ", 0x1B);
  EXPECT_NE(PlaceHint(ConsoleLayout{25, 80}, screen, "Alt-D").row, 24);
  EXPECT_EQ(PlaceHint(ConsoleLayout{20, 60}, screen, hint).row, 0);
}

}  // namespace
}  // namespace pollwright
