// The console's picture as the sysop's terminal shows it: glyphs, colours, blink and the
// cursor, what a Present sends, and screen bytes that look like control codes.
#include <algorithm>

#include "charset/cp437_glyphs.h"
#include "console/console_fixture.h"
#include "support/converter_glyph.h"

namespace pollwright::testing {
namespace {

// Rows 1-4: the 256 bytes in grey on black. Rows 6-9: the 256 attributes on one letter.
// Everything else blank; the visible cursor at (12, 34).
TextScreen GlyphAndColourScreen(std::vector<ExpectedCell>& expected) {
  TextScreen screen;
  for (int byte = 0; byte < 256; ++byte) {
    const int row = 1 + byte / 80;
    const int column = 1 + byte % 80;
    screen.Set(row, column, Cell{static_cast<std::uint8_t>(byte), 0x07});
    const bool control = byte < 32 || byte == 127;
    const char32_t glyph = control ? Cp437Glyph(static_cast<std::uint8_t>(byte))
                                   : ConverterGlyph(static_cast<std::uint8_t>(byte));
    expected.push_back(Expect(row, column, glyph, 0x07));
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int row = 6 + attribute / 80;
    const int column = 1 + attribute % 80;
    screen.Set(row, column, Cell{'W', static_cast<std::uint8_t>(attribute)});
    expected.push_back(Expect(row, column, U'W', static_cast<std::uint8_t>(attribute)));
  }
  for (int column = 2; column < 80; ++column) {
    ExpectedCell blank = Expect(25, column, U' ', 0x07);
    blank.foreground = -3;
    expected.push_back(blank);
  }
  // The corners of the last row, the bottom right one drawn without scrolling the screen.
  screen.Set(25, 1, Cell{0xC8, 0x1F});
  screen.Set(25, 80, Cell{0xBC, 0x4E});
  expected.push_back(Expect(25, 1, U'\u255A', 0x1F));
  expected.push_back(Expect(25, 80, U'\u255D', 0x4E));
  screen.SetVisibleCursor(12, 34);
  return screen;
}

bool CursorAt(const EmulatedScreen& shown, int row, int column) {
  return shown.CursorRow() == row && shown.CursorColumn() == column;
}

TEST_F(ConsoleTest, ShowsEveryGlyphEveryAttributeAndTheCursor) {
  std::vector<ExpectedCell> expected;
  const TextScreen screen = GlyphAndColourScreen(expected);
  console->Present(screen);
  const bool shown = terminal.WaitFor([&](const EmulatedScreen& s) {
    return Differences(s, expected).empty() && CursorAt(s, 12, 34);
  });
  EXPECT_TRUE(shown) << terminal.With([&](const EmulatedScreen& s) {
    return Differences(s, expected) + "cursor at " + std::to_string(s.CursorRow()) + "," +
           std::to_string(s.CursorColumn());
  });
  EXPECT_TRUE(terminal.With([](const EmulatedScreen& s) { return s.CursorVisible(); }));
}

// Two consoles open in one process each have their terminal's description, and each shows
// every colour right.
TEST_F(ConsoleTest, SecondConsoleShowsTheSameColours) {
  std::vector<ExpectedCell> expected;
  const TextScreen screen = GlyphAndColourScreen(expected);
  ConsoleTerminal secondTerminal;
  std::string error;
  const auto second = CursesConsole::Open(secondTerminal.DevicePath(), error);
  ASSERT_TRUE(second) << error;
  console->Present(screen);
  second->Present(screen);
  for (ConsoleTerminal* shown : {&terminal, &secondTerminal}) {
    EXPECT_TRUE(shown->WaitFor([&](const EmulatedScreen& s) {
      return Differences(s, expected).empty();
    })) << shown->With([&](const EmulatedScreen& s) { return Differences(s, expected); });
  }
  second->Close();
}

// Each count is taken once the update is complete: it ends with the pen put back.
TEST_F(ConsoleTest, PresentSendsOnlyWhatChanged) {
  std::vector<ExpectedCell> expected;
  TextScreen screen = GlyphAndColourScreen(expected);
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor([&](const EmulatedScreen& s) {
    return Differences(s, expected).empty() && CursorAt(s, 12, 34) && s.PenIsDefault();
  }));
  const std::size_t whole = terminal.BytesReceived();

  screen.Set(10, 40, Cell{'Q', 0x1E});
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) {
    return s.At(10, 40).codePoint == U'Q' && CursorAt(s, 12, 34) && s.PenIsDefault();
  }));
  const std::size_t oneCell = terminal.BytesReceived() - whole;

  // Presents of an unchanged screen add nothing to the next change's bytes.
  console->Present(screen);
  console->Present(screen);
  screen.Set(10, 42, Cell{'R', 0x1E});
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) {
    return s.At(10, 42).codePoint == U'R' && CursorAt(s, 12, 34) && s.PenIsDefault();
  }));
  const std::size_t afterUnchanged = terminal.BytesReceived() - whole - oneCell;

  screen.SetVisibleCursor(20, 5);
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor(
      [](const EmulatedScreen& s) { return CursorAt(s, 20, 5) && s.PenIsDefault(); }));
  const std::size_t cursorOnly = terminal.BytesReceived() - whole - oneCell - afterUnchanged;

  EXPECT_GT(whole, 2000u);
  EXPECT_LT(oneCell, 48u);
  EXPECT_LT(afterUnchanged, 48u);
  EXPECT_LT(cursorOnly, 24u);
}

// Whatever a caller makes the screen hold is shown as pictures: escape sequences, the
// bell, line controls and the 8-bit CSI cannot clear, move, retitle or reset the console.
TEST_F(ConsoleTest, ScreenBytesNeverActAsControlCodes) {
  TextScreen screen;
  const std::string hostile =
      "\x1b[2J\x1b]2;owned\x07\x1b"
      "c\r\n\b\t\x0e\x9b"
      "1;1H";
  screen.WriteCells(1, 1, hostile, 0x07);
  screen.WriteCells(2, 1, "intact", 0x07);
  screen.SetVisibleCursor(3, 7);
  const std::u32string glyphs =
      U"\u2190[2J\u2190]2;owned\u2022\u2190c\u266A\u25D9\u25D8\u25CB\u266B\u00A21;1H";
  std::vector<ExpectedCell> expected;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    expected.push_back(Expect(1, static_cast<int>(i) + 1, glyphs[i], 0x07));
  }
  const std::u32string text = U"intact";
  for (std::size_t i = 0; i < text.size(); ++i) {
    expected.push_back(Expect(2, static_cast<int>(i) + 1, text[i], 0x07));
  }

  console->Present(screen);
  const bool shown = terminal.WaitFor([&](const EmulatedScreen& s) {
    return Differences(s, expected).empty() && CursorAt(s, 3, 7);
  });
  EXPECT_TRUE(shown) << terminal.With(
      [&](const EmulatedScreen& s) { return Differences(s, expected); });
  terminal.With([](const EmulatedScreen& s) {
    EXPECT_EQ(s.Title(), "");
    const std::string& bytes = s.Received();
    EXPECT_EQ(bytes.find("\x1b]2;"), std::string::npos) << "the title sequence reached it";
    EXPECT_EQ(bytes.find("owned\x07"), std::string::npos) << "the bell reached it";
    EXPECT_EQ(bytes.find('\x0e'), std::string::npos) << "a shift-out reached it";
    return 0;
  });
}

}  // namespace
}  // namespace pollwright::testing
