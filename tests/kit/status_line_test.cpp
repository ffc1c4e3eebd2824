// The status area: centred status messages, clearing the status rows and the fixed fields.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// Reads the status rows back from the screen model, text and attribute together, after the door
// has drawn or cleared them. Where old content matters, the test first fills the rows with X, so a
// cell the door failed to blank, or should have left alone, shows up in the comparison. Settings
// are changed before Start(), which hands them to the door; the one message shown without a
// session gets its settings as an argument instead.
TEST(DoorStatusMessage, CentresTheTextOnABlankedRow25) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The column is (80 - length) / 2 rounded down, but at least 1: 21 characters give 29, 79 give 0
  // and so 1.
  for (const Case& c : {Case{14, 33}, Case{21, 29}, Case{31, 24}, Case{78, 1}, Case{79, 1},
                        Case{80, 1}, Case{90, 1}}) {
    KitSession s;
    ASSERT_EQ(s.Start(), std::nullopt);
    s.screen.WriteCells(25, 1, std::string(80, 'X'), 7);
    const std::string text(c.length, 'm');
    s.door.DoorStatusMessage(text);
    // Text past column 80 is cut off: 90 characters from column 1 show 80.
    const std::size_t shown = std::min<std::size_t>(c.length, 81 - c.column);
    const std::string expected = std::string(c.column - 1, ' ') + std::string(shown, 'm') +
                                 std::string(80 - (c.column - 1) - shown, ' ');
    EXPECT_EQ(s.screen.RowText(25), expected) << c.length;
    EXPECT_EQ(s.screen.At(25, 1).attribute, 27);
    EXPECT_EQ(s.screen.At(25, 80).attribute, 27);
  }
}

TEST(DoorStatusMessage, EmptyTextBlanksTheRow) {
  KitSession s;
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorStatusMessage("");
  EXPECT_EQ(s.screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.screen.At(25, 40).attribute, 27);
}

// No Start() here, so the attribute can come only from the settings passed in; ten characters
// start at (80 - 10) / 2 = 35.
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
    int firstCleared;  // 26: none
  };
  // Clearing starts at the row after the last text row, so 25 leaves nothing to clear, and neither
  // does a status line switched off.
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

TEST(DoorPollRedraw, DrawsTitleNameAndConnection) {
  KitSession s;
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
  // The title carries a leading space: 34 + 11 + 35 = 80 columns.
  EXPECT_EQ(s.screen.RowText(24), std::string(34, ' ') + " Pollwright" + std::string(35, ' '));
  EXPECT_EQ(s.screen.At(24, 1).attribute, 27);
  EXPECT_EQ(s.RowFrom(25, 1).substr(0, 10), " Jane Doe ");
  EXPECT_EQ(s.RowFrom(25, 42).substr(0, 16), "38400 (Fossil)  ");
  EXPECT_EQ(s.screen.At(25, 60).attribute, 27);
}

TEST(DoorPollRedraw, LocalSessionShowsLocalModeAndNoTitleBelowARow24TextArea) {
  KitSession s;
  s.settings[SettingEntry::TextAreaRows] = 24;
  ASSERT_EQ(s.Start(), std::nullopt);
  // Row 24 is text area here, so the redraw must leave the X in place.
  s.screen.WriteCells(24, 1, std::string(80, 'X'), 7);
  s.door.DoorPoll(1);
  EXPECT_EQ(s.screen.RowText(24), std::string(80, 'X'));
  EXPECT_EQ(s.RowFrom(25, 42).substr(0, 11), "Local Mode ");
}

}  // namespace
}  // namespace pollwright::testing
