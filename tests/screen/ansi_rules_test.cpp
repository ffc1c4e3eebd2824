// The text rule and the ANSI rules of the local screen: a table of byte strings with the
// screen, cursor and attribute they must leave.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen_case.h"

namespace pollwright::testing {
namespace {

using namespace std::string_literals;

// Pins down the local screen's text and ANSI behaviour by example, on a window of rows 1 to 23 and
// 80 columns. Five functions each build a table of cases, and a case lists its input, the cells
// that must show, then the cursor's row and column, counted from 1, and where it matters the
// attribute. One parameterised test hands the cases one at a time to RunScreenCase. A new rule
// thus needs only a new entry, while a new table needs an instantiation as well.
const std::string kEsc = "\x1b";
// Exactly one full row, so writing it also wraps the cursor. The parentheses matter: with braces
// this would be a string of two characters.
const std::string kRowOfA(80, 'a');

// The s suffix keeps a literal's full length, without which "a\0b" would end at its NUL. In the
// backspace case "ab" is written in attribute 2 and the reset comes before the BS, so the blanked
// cell takes 7 while the "a" beside it keeps 2.
std::vector<ScreenCase> TextRuleCases() {
  return {
      {"80 bytes wrap to the next row at once", kRowOfA, {{1, 1, kRowOfA}}, 2, 1},
      {"writing column 80 of row 23 scrolls the window",
       "top" + kEsc + "[23;1H" + std::string(80, 'b'),
       {{22, 1, std::string(80, 'b')}},
       23,
       1},
      {"line feed on row 23 scrolls, keeping the column",
       "one\r\ntwo" + kEsc + "[23;5Hlast\n",
       {{1, 1, "two"}, {22, 5, "last"}},
       23,
       9},
      {"CR returns to column 1, LF keeps the column",
       "ab\r\ncd\nef",
       {{1, 1, "ab"}, {2, 1, "cd"}, {3, 3, "ef"}},
       3,
       5},
      {"control codes without a meaning are glyphs",
       "\x01\x07\x0e\x7f\xff"s,
       {{1, 1, "\x01\x07\x0e\x7f\xff"s}},
       1,
       6},
      {"NUL is a glyph", "a\0b"s, {{1, 1, "a\0b"s}}, 1, 4},
      {"BS in column 1 does nothing", "\x08", {}, 1, 1},
      {"BS blanks the cell it moves onto in the current attribute",
       kEsc + "[32mab" + kEsc + "[0m\x08",
       {{1, 1, "a", 2}},
       1,
       2,
       7},
      {"TAB from columns 1..7 goes to 8", "abc\t*", {{1, 1, "abc"}, {1, 8, "*"}}, 1, 9},
      {"TAB from column 8 goes to 16", kEsc + "[1;8H\t", {}, 1, 16},
      {"TAB from column 80 stays at 80", kEsc + "[1;80H\t", {}, 1, 80},
      {"FF clears the window in attribute 3 and homes", "junk" + kEsc + "[31m\x0c", {}, 1, 1, 3, 3},
      {"ESC and x shows x", kEsc + "x", {{1, 1, "x"}}, 1, 2},
      {"ESC ESC [ still starts a sequence", kEsc + kEsc + "[3;3H*", {{3, 3, "*"}}, 3, 4},
  };
}

// Glyphs written between moves record positions the final cursor can't show. In the case that
// stops at the window, * lands on (7, 10), + on (23, 1) after 200 steps left, and # on (1, 80),
// which wraps the cursor to (2, 1). An empty parameter is dropped, not counted as 1, so the 5 of
// ESC [;5H is the row.
std::vector<ScreenCase> CursorCases() {
  return {
      {"ESC [10;20H", kEsc + "[10;20H*", {{10, 20, "*"}}, 10, 21},
      {"ESC [10;20f", kEsc + "[10;20f", {}, 10, 20},
      {"ESC [H homes", kEsc + "[5;5H" + kEsc + "[H*", {{1, 1, "*"}}, 1, 2},
      {"zeros are taken as 1", kEsc + "[0;0H*" + kEsc + "[7;0H+", {{1, 1, "*"}, {7, 1, "+"}}, 7, 2},
      {"row 30, column 90 are lowered to 23, 80", kEsc + "[30;90H", {}, 23, 80},
      {"a glyph at the clamped corner scrolls the window",
       kEsc + "[30;90H*",
       {{22, 80, "*"}},
       23,
       1},
      {"ESC [;5H skips the empty parameter", kEsc + "[;5H", {}, 5, 1},
      {"largest number 1989 is accepted", kEsc + "[1989B", {}, 23, 1},
      {"ESC [2000A abandons the sequence at the fourth digit",
       kEsc + "[5;1H" + kEsc + "[2000A",
       {{5, 1, "0A"}},
       5,
       3},
      {"up, down, right and left stop at the window",
       kEsc + "[10;10H" + kEsc + "[3A*" + kEsc + "[99B" + kEsc + "[C" + kEsc + "[200D+" + kEsc +
           "[99A" + kEsc + "[999C#",
       {{7, 10, "*"}, {23, 1, "+"}, {1, 80, "#"}},
       2,
       1},
      {"ESC [A moves one row", kEsc + "[5;5H" + kEsc + "[A" + kEsc + "[0A", {}, 3, 5},
      {"ESC [s and ESC [u",
       kEsc + "[5;10Hab" + kEsc + "[s" + kEsc + "[20;1H" + kEsc + "[u*",
       {{5, 10, "ab*"}},
       5,
       13},
      {"ESC [u before any ESC [s goes to the top-left", kEsc + "[9;9H" + kEsc + "[u", {}, 1, 1},
      {"an unknown final byte is shown", kEsc + "[5z", {{1, 1, "z"}}, 1, 2},
      {"ESC [n is ignored", kEsc + "[6n", {}, 1, 1},
      {"a text byte ends the sequence and is shown", kEsc + "[12\r", {}, 1, 1},
  };
}

// Blanks take the current attribute, not 7: ESC [44m makes the background blue, 1 in PC order,
// hence 0x17. ESC [K leaves the cursor where it was, while both forms of ESC [J home it.
std::vector<ScreenCase> ClearCases() {
  return {
      {"ESC [2J clears rows 1-23 in the current attribute and homes",
       "abc" + kEsc + "[5;5Hdef" + kEsc + "[44m" + kEsc + "[2J",
       {},
       1,
       1,
       0x17,
       0x17},
      {"ESC [J clears as well", "abc" + kEsc + "[J", {}, 1, 1},
      {"ESC [K at column 75 blanks columns 75-80 of that row only",
       kRowOfA + std::string(80, 'y') + kEsc + "[1;75H" + kEsc + "[1m" + kEsc + "[K",
       {{1, 1, std::string(74, 'a')}, {1, 75, "      ", 0x0F}, {2, 1, std::string(80, 'y')}},
       1,
       75},
  };
}

// Parameters act from left to right. For 1;5;7;31;44 the attribute goes from 7 to 0x0F, 0x8F, 0xF8
// after the swap, 0xFC and finally 0x9C, which is 156. The last two cases fix the limit of ten
// parameters: a 31 in tenth place still turns the text red, in eleventh place it is lost.
std::vector<ScreenCase> AttributeCases() {
  return {
      {"ESC [m resets to 7", kEsc + "[1;44m" + kEsc + "[mA", {{1, 1, "A"}}, 1, 2, 7},
      {"ESC [0m resets to 7", kEsc + "[1;44m" + kEsc + "[0m", {}, 1, 1, 7},
      {"ESC [1;5;7;31;44m gives 156", kEsc + "[1;5;7;31;44mX", {{1, 1, "X", 156}}, 1, 2, 156},
      {"colour numbers go through the PC colour map",
       kEsc + "[33mA" + kEsc + "[34mB" + kEsc + "[46mC",
       {{1, 1, "A", 6}, {1, 2, "B", 1}, {1, 3, "C", 0x31}},
       1,
       4,
       0x31},
      {"reverse swaps the colours and keeps bright and blink",
       kEsc + "[1;5;34;47m" + kEsc + "[7m",
       {},
       1,
       1,
       0x9F},
      {"unknown parameters are ignored", kEsc + "[1;22;39;48m", {}, 1, 1, 0x0F},
      {"an eleventh parameter is never stored", kEsc + "[1;1;1;1;1;1;1;1;1;1;31m", {}, 1, 1, 0x0F},
      {"a tenth parameter is stored", kEsc + "[1;1;1;1;1;1;1;1;1;31m", {}, 1, 1, 0x0C},
  };
}

// Only ^N or ESC ends music, and the ESC is not lost: its [2C moves from column 1 to 3, where the
// z lands, so nothing of "abc" was shown.
std::vector<ScreenCase> MusicCases() {
  return {
      {"music is swallowed up to ^N", kEsc + "[MFT120 L4 CDEFG\x0eok", {{1, 1, "ok"}}, 1, 3},
      {"music split by nothing but F", kEsc + "[M" + "F\x0e", {}, 1, 1},
      {"ESC [M without F shows the byte", kEsc + "[Mx", {{1, 1, "x"}}, 1, 2},
      {"ESC ends the music and starts a sequence",
       kEsc + "[MFabc" + kEsc + "[2Cz",
       {{1, 3, "z"}},
       1,
       4},
      {"AVATAR bytes inside music are music", kEsc + "[MF\x16\x19x\x05\x0e", {}, 1, 1},
  };
}

class AnsiRules : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AnsiRules, LeaveTheScreenCursorAndAttribute) { RunScreenCase(GetParam()); }

// Googletest calls the table functions when it registers the tests, after the strings above are
// initialised. CaseName has to give each case within one prefix a different name, as googletest
// rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Text, AnsiRules, ::testing::ValuesIn(TextRuleCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Cursor, AnsiRules, ::testing::ValuesIn(CursorCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Clear, AnsiRules, ::testing::ValuesIn(ClearCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Attributes, AnsiRules, ::testing::ValuesIn(AttributeCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Music, AnsiRules, ::testing::ValuesIn(MusicCases()), CaseName);

}  // namespace
}  // namespace pollwright::testing
