// The status area: centred status messages, clearing the status rows and the fixed fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// The wanted column is half the free space rounded down, and never less than 1: 21 characters
// leave 59 cells, so the text starts at column 29, while 79, 80 and 90 characters would give 0 or
// less and start at column 1.
TEST(DoorStatusMessage, CentresTheTextOnABlankedRow25) {
  struct Case {
    std::size_t length;
    int column;
  };
  for (const Case& c : {Case{14, 33}, Case{21, 29}, Case{31, 24}, Case{78, 1}, Case{79, 1},
                        Case{80, 1}, Case{90, 1}}) {
    KitSession s;
    ASSERT_EQ(s.Start(), std::nullopt);
    // Filled after Start(), so a cell the message fails to blank shows up as an X in attribute 7.
    s.screen.WriteCells(25, 1, std::string(80, 'X'), 7);
    const std::string text(c.length, 'm');
    s.door.DoorStatusMessage(text);
    // Cells from the start column to the row's end number 81 minus the column, so 90 characters
    // from column 1 show only their first 80.
    const std::size_t shown = std::min<std::size_t>(c.length, 81 - c.column);
    const std::string expected = std::string(c.column - 1, ' ') + std::string(shown, 'm') +
                                 std::string(80 - (c.column - 1) - shown, ' ');
    EXPECT_EQ(s.screen.RowText(25), expected) << c.length;
    EXPECT_EQ(s.screen.At(25, 1).attribute, 27);
    EXPECT_EQ(s.screen.At(25, 80).attribute, 27);
  }
}

// Start() has already drawn the caller's name and connection on row 25, so an empty message must
// wipe those as well.
TEST(DoorStatusMessage, EmptyTextBlanksTheRow) {
  KitSession s;
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorStatusMessage("");
  EXPECT_EQ(s.screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.screen.At(25, 40).attribute, 27);
}

// Start() is never called here, so the colour can come only from the settings passed with the
// message. They are a local copy holding 0x4e, which differs from the 27 seen in the other tests.
// Ten characters centre at column 35.
TEST(DoorStatusMessage, BeforeTheSessionTakesTheApplicationsAttribute) {
  KitSession s;
  DoorSettings settings = ApplicationDoorSettings();
  settings[SettingEntry::StatusAttribute] = 0x4e;
  s.door.DoorStatusMessage("Pollwright", settings);
  EXPECT_EQ(s.RowFrom(25, 35).substr(0, 10), "Pollwright");
  EXPECT_EQ(s.screen.At(25, 35).attribute, 0x4e);
  EXPECT_EQ(s.screen.At(25, 1).attribute, 0x4e);
}

TEST(ClearStatusRows, BlanksTheRowsBelowTheTextArea) {
  struct Case {
    std::int16_t lastTextRow;
    std::int16_t statusLineOn;
    // One more than the last text row while the status line is on; 26 lies past the last row, so
    // nothing is expected to change.
    int firstCleared;  // 26: none
  };
  for (const Case& c : {Case{23, 1, 24}, Case{24, 1, 25}, Case{25, 1, 26}, Case{23, 0, 26}}) {
    KitSession s;
    s.settings[SettingEntry::TextAreaRows] = c.lastTextRow;
    s.settings[SettingEntry::StatusLineOn] = c.statusLineOn;
    ASSERT_EQ(s.Start(), std::nullopt);
    for (int row = 22; row <= 25; ++row) s.screen.WriteCells(row, 1, std::string(80, 'X'), 7);
    s.door.ClearStatusRows();
    for (int row = 22; row <= 25; ++row) {
      const bool cleared = row >= c.firstCleared;
      EXPECT_EQ(s.screen.RowText(row), std::string(80, cleared ? ' ' : 'X'))
          << "last text row " << c.lastTextRow << ", row " << row;
      EXPECT_EQ(s.screen.At(row, 1).attribute, cleared ? 27 : 7);
    }
  }
}

// No DoorPoll call is needed, because Start() already draws both rows. COM port 2 with a driver
// present gives the Fossil wording instead of the local one.
TEST(DoorPollRedraw, DrawsTitleNameAndConnection) {
  KitSession s;
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
  EXPECT_EQ(s.screen.RowText(24), std::string(34, ' ') + " Pollwright" + std::string(35, ' '));
  EXPECT_EQ(s.screen.At(24, 1).attribute, 27);
  EXPECT_EQ(s.RowFrom(25, 1).substr(0, 10), " Jane Doe ");
  EXPECT_EQ(s.RowFrom(25, 42).substr(0, 16), "38400 (Fossil)  ");
  EXPECT_EQ(s.screen.At(25, 60).attribute, 27);
}

// `text` written over `row` from `column`, clipped at the row's end.
std::string Over(std::string row, int column, const std::string& text) {
  // Columns count from 1. Replaced and inserted lengths are both limited to the cells left, 39
  // from column 42 of an 80-cell row, so the row keeps its length.
  const std::size_t at = static_cast<std::size_t>(column - 1);
  row.replace(at, std::min(text.size(), row.size() - at), text, 0, row.size() - at);
  return row;
}

// Every row below the text area is blanked in the status attribute, the title goes on the
// first of them (when that is above row 25), and the name and connection on row 25, which a
// text area reaching it keeps as it is under them.
TEST(DoorPollRedraw, BlanksTheRowsBelowTheTextAreaUnderTheFields) {
  for (const std::int16_t lastTextRow : {std::int16_t{0}, std::int16_t{10}, std::int16_t{22},
                                         std::int16_t{23}, std::int16_t{24}, std::int16_t{25}}) {
    KitSession s;
    s.settings[SettingEntry::TextAreaRows] = lastTextRow;
    ASSERT_EQ(s.Start(), std::nullopt);
    for (int row = 1; row <= 25; ++row) s.screen.WriteCells(row, 1, std::string(80, 'X'), 7);
    // Argument 1 asks for the redraw, which here has to repaint everything the X fill covered.
    s.door.DoorPoll(1);
    const DoorText& texts = s.door.KitText();
    for (int row = 1; row <= 25; ++row) {
      const bool blanked = row > lastTextRow;
      std::string expected(80, blanked ? ' ' : 'X');
      // A text area of 0 rows puts the title on row 1; one of 24 rows would put it on row 25, so
      // it is left out.
      if (row == lastTextRow + 1 && row < 25)
        expected = Over(expected, 1, texts[TextEntry::StatusTitle]);
      if (row == 25) {
        expected = Over(expected, 2, texts[TextEntry::UserName]);
        expected = Over(expected, 42, texts[TextEntry::LocalModeText]);
      }
      EXPECT_EQ(s.screen.RowText(row), expected)
          << "last text row " << lastTextRow << ", row " << row;
      EXPECT_EQ(s.screen.At(row, 80).attribute, blanked ? 27 : 7)
          << "last text row " << lastTextRow << ", row " << row;
    }
    // Column 3 lies within the name, so it has the status attribute even when the text area takes
    // all 25 rows and column 80 keeps attribute 7.
    EXPECT_EQ(s.screen.At(25, 3).attribute, 27) << lastTextRow;
  }
}

TEST(DoorPollRedraw, LocalSessionShowsLocalModeAndNoTitleBelowARow24TextArea) {
  KitSession s;
  s.settings[SettingEntry::TextAreaRows] = 24;
  ASSERT_EQ(s.Start(), std::nullopt);
  // Row 24 belongs to the text area here, so the X fill must survive the redraw whole.
  s.screen.WriteCells(24, 1, std::string(80, 'X'), 7);
  s.door.DoorPoll(1);
  EXPECT_EQ(s.screen.RowText(24), std::string(80, 'X'));
  EXPECT_EQ(s.RowFrom(25, 42).substr(0, 11), "Local Mode ");
}

}  // namespace
}  // namespace pollwright::testing
