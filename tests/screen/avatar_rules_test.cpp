// The AVATAR rules of the local screen: a table of byte strings with the screen, cursor,
// attribute and insert mode they must leave.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen_case.h"

namespace pollwright::testing {
namespace {

// Pins down the AVATAR commands of the local screen by example, from single-byte repeats to area
// commands and nested patterns. Small helpers assemble the raw command bytes, five functions build
// tables from them, and one parameterised test passes each case to RunScreenCase. Commands start
// with ^V, apart from the plain ^Y character repeat, and take their arguments as raw bytes, not
// digits. Insert mode outlasts some commands and is ended by others, so the order of commands
// within an input matters.
const std::string kEsc = "\x1b";
// Kept apart from the text that follows it, because a hex escape takes in every hex digit after
// it: "\x16a" would be read as one escape, not as ^V and an a.
const std::string kV = "\x16";  // ^V
const std::string kY = "\x19";  // ^Y

// Makes a string of exactly one byte, also for 0, where the literal "\0" would give an empty
// string, and for values above 127 such as 0x9E.
std::string B(int value) { return std::string(1, static_cast<char>(value)); }
// The cursor command ^V ^H, row first, both counted from 1. It also ends insert mode, so inputs
// that test insert mode position the cursor first and switch the mode on afterwards.
std::string At(int row, int column) { return kV + B(8) + B(row) + B(column); }

// Rows 1-5 hold "1" to "5" in column 1, the cursor ends on (10, 10).
const std::string kFiveRows = "1\r\n2\r\n3\r\n4\r\n5" + At(10, 10);

// The count byte is consumed even when it is 0. From (23, 78) five x fill columns 78 to 80, scroll
// the window and put two more on the new row 23. The closing true expects insert mode to be still
// on, though the repeat wrote over "ab".
std::vector<ScreenCase> CharacterRepeatCases() {
  return {
      {"^Y x 5 shows five x", kY + "x" + B(5), {{1, 1, "xxxxx"}}, 1, 6},
      {"^Y with count 0 shows nothing", kY + "x" + B(0), {}, 1, 1},
      {"^Y writes a control byte as its glyph", kY + "\r" + B(3), {{1, 1, "\r\r\r"}}, 1, 4},
      {"^Y wraps and scrolls like printable bytes",
       At(23, 78) + kY + "x" + B(5),
       {{22, 78, "xxx"}, {23, 1, "xx"}},
       23,
       3},
      {"^Y ignores insert mode",
       "abc" + At(1, 1) + kV + B(9) + kY + "x" + B(2),
       {{1, 1, "xxc"}},
       1,
       3,
       std::nullopt,
       7,
       true},
  };
}

// What ESC means depends on its place: straight after ^V it starts an ANSI sequence, but as the
// argument of ^V ^A it is just the attribute 0x1B. Steps against an edge are dropped, not saved
// up: after two ^F at column 80 a single ^E reaches 79, where the b lands.
std::vector<ScreenCase> CommandCases() {
  return {
      {"^V ^H 10 20 moves to row 10, column 20", At(10, 20) + "*", {{10, 20, "*"}}, 10, 21},
      {"^V ^H 30 100 is clamped to row 23, column 80", At(30, 100), {}, 23, 80},
      {"^V ^H 0 0 is clamped to row 1, column 1", At(5, 5) + At(0, 0), {}, 1, 1},
      {"^V ^A sets the attribute byte", kV + B(1) + B(0x9E) + "A", {{1, 1, "A", 0x9E}}, 1, 2, 0x9E},
      {"an argument byte may be ESC", kV + B(1) + kEsc + "A", {{1, 1, "A", 0x1B}}, 1, 2, 0x1B},
      {"^V ^B sets blink", kV + B(2) + "A", {{1, 1, "A", 0x87}}, 1, 2, 0x87},
      {"^V ^C ^D ^E ^F move one step and stop at the window",
       kV + B(3) + kV + B(5) + "a" + At(23, 80) + kV + B(4) + kV + B(6) + kV + B(6) + kV + B(5) +
           "b",
       {{1, 1, "a"}, {23, 79, "b"}},
       23,
       80},
      {"^V ^G blanks to the right edge in the current attribute",
       std::string(80, 'a') + kV + B(1) + B(0x20) + At(1, 78) + kV + B(7),
       {{1, 1, std::string(77, 'a')}, {1, 78, "   ", 0x20}},
       1,
       78},
      {"an unassigned command shows its byte", kV + B(200), {{1, 1, B(200)}}, 1, 2},
      {"^V before the ^Y code 26 is not a repeat", kV + B(26) + "x", {{1, 1, B(26) + "x"}}, 1, 3},
      {"^V ESC starts an ANSI sequence", kV + kEsc + "[5;5H*", {{5, 5, "*"}}, 5, 6},
      {"^V ^V starts a new command", kV + kV + B(2), {}, 1, 1, 0x87},
      {"^V ESC x shows x", kV + kEsc + "x", {{1, 1, "x"}}, 1, 2},
  };
}

// ABCDE fills columns 76 to 80 and the cursor goes back onto the C. The inserted X pushes C and D
// to 79 and 80 and drops the E. Moving left and deleting then removes the X, but the E does not
// come back, so column 80 stays blank.
std::vector<ScreenCase> InsertDeleteCases() {
  const std::string abcde = At(1, 76) + "ABCDE" + At(1, 78);
  return {
      {"insert mode pushes the row right and loses the last cell",
       abcde + kV + B(9) + "X",
       {{1, 76, "ABXCD"}},
       1,
       79,
       std::nullopt,
       7,
       true},
      {"cursor left and delete close the gap",
       abcde + kV + B(9) + "X" + kV + B(5) + kV + B(14),
       {{1, 76, "ABCD"}},
       1,
       78,
       std::nullopt,
       7,
       false},
      {"delete blanks the right edge in the current attribute",
       At(1, 79) + "ab" + kV + B(1) + B(0x40) + At(1, 79) + kV + B(14),
       {{1, 79, "b"}, {1, 80, " ", 0x40}},
       1,
       79},
      {"a collecting command ends insert mode",
       kV + B(9) + At(2, 2),
       {},
       2,
       2,
       std::nullopt,
       7,
       false},
      {"a pattern repeat keeps insert mode",
       "bc" + At(1, 1) + kV + B(9) + kV + kY + B(1) + "a" + B(2),
       {{1, 1, "aabc"}},
       1,
       3,
       std::nullopt,
       7,
       true},
      {"an unassigned command keeps insert mode",
       "b" + At(1, 1) + kV + B(9) + kV + "a",
       {{1, 1, "ab"}},
       1,
       2,
       std::nullopt,
       7,
       true},
  };
}

// Scroll arguments are lines, top, left, bottom and right, so 1 2 1 4 80 moves rows 2 to 4 by one.
// Clear and fill instead count lines and columns beyond the cursor's cell: 1 and 2 from (2, 2)
// cover rows 2 to 3 and columns 2 to 4. Their attribute applies to the area alone, and the current
// one stays 7.
std::vector<ScreenCase> AreaCases() {
  return {
      {"scroll area up",
       kFiveRows + kV + B(10) + B(1) + B(2) + B(1) + B(4) + B(80),
       {{1, 1, "1"}, {2, 1, "3"}, {3, 1, "4"}, {5, 1, "5"}},
       10,
       10},
      {"scroll area down",
       kFiveRows + kV + B(11) + B(1) + B(2) + B(1) + B(4) + B(80),
       {{1, 1, "1"}, {3, 1, "2"}, {4, 1, "3"}, {5, 1, "5"}},
       10,
       10},
      {"scroll of 0 lines blanks the area",
       kFiveRows + kV + B(10) + B(0) + B(1) + B(1) + B(3) + B(80),
       {{4, 1, "4"}, {5, 1, "5"}},
       10,
       10},
      {"scroll corners are clamped to the window",
       kFiveRows + kV + B(10) + B(2) + B(0) + B(0) + B(200) + B(200),
       {{1, 1, "3"}, {2, 1, "4"}, {3, 1, "5"}},
       10,
       10},
      {"scroll of a reversed rectangle changes nothing",
       kFiveRows + kV + B(10) + B(1) + B(4) + B(1) + B(2) + B(80) + kV + B(11) + B(1) + B(1) +
           B(9) + B(5) + B(3),
       {{1, 1, "1"}, {2, 1, "2"}, {3, 1, "3"}, {4, 1, "4"}, {5, 1, "5"}},
       10,
       10},
      {"scroll area only moves its columns",
       "abc\r\ndef" + kV + B(10) + B(1) + B(1) + B(2) + B(2) + B(3),
       {{1, 1, "aef"}, {2, 1, "d"}},
       2,
       4},
      {"clear area runs from the cursor, lines and columns further",
       "xxxxx\r\nxxxxx\r\nxxxxx\r\nxxxxx" + At(2, 2) + kV + B(12) + B(0x20) + B(1) + B(2),
       {{1, 1, "xxxxx"},
        {2, 1, "x"},
        {2, 2, "   ", 0x20},
        {2, 5, "x"},
        {3, 1, "x"},
        {3, 2, "   ", 0x20},
        {3, 5, "x"},
        {4, 1, "xxxxx"}},
       2,
       2,
       7},
      {"fill area",
       At(3, 3) + kV + B(13) + B(0x4E) + "#" + B(1) + B(2),
       {{3, 3, "###", 0x4E}, {4, 3, "###", 0x4E}},
       3,
       3,
       7},
      {"fill area is clamped at the window's corner",
       At(22, 79) + kV + B(13) + B(0x4E) + "#" + B(9) + B(9),
       {{22, 79, "##", 0x4E}, {23, 79, "##", 0x4E}},
       22,
       79},
  };
}

// The length counts raw pattern bytes before any expansion: the nested case has 7, although each
// round shows only the four characters "abbc". In the last case the bytes run on as a ^V a ^V Z,
// so the first ^V takes the next round's a and the second takes the Z. Neither is an assigned
// command, so both are shown.
std::vector<ScreenCase> PatternRepeatCases() {
  return {
      {"^V ^Y 3 abc 2 shows abcabc", kV + kY + B(3) + "abc" + B(2), {{1, 1, "abcabc"}}, 1, 7},
      {"a pattern of length 0 consumes its count",
       kV + kY + B(0) + B(5) + "Z",
       {{1, 1, "Z"}},
       1,
       2},
      {"a pattern repeated 0 times shows nothing",
       kV + kY + B(2) + "ab" + B(0) + "Z",
       {{1, 1, "Z"}},
       1,
       2},
      {"a nested repeat is expanded",
       kV + kY + B(7) + "a" + kV + kY + B(1) + "b" + B(2) + "c" + B(2),
       {{1, 1, "abbcabbc"}},
       1,
       9},
      {"sequences in a pattern take effect",
       kV + kY + B(5) + kEsc + "[2Cx" + B(3),
       {{1, 1, "  x  x  x"}},
       1,
       10},
      {"a ^V at the end of a pattern goes on with what follows",
       kV + kY + B(2) + "a" + kV + B(2) + "Z",
       {{1, 1, "aaZ"}},
       1,
       4},
  };
}

class AvatarRules : public ::testing::TestWithParam<ScreenCase> {};

// Runs once for each entry of each table instantiated below; a table without such a line would not
// be tested.
TEST_P(AvatarRules, LeaveTheScreenCursorAndState) { RunScreenCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CharacterRepeat, AvatarRules, ::testing::ValuesIn(CharacterRepeatCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Commands, AvatarRules, ::testing::ValuesIn(CommandCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(InsertDelete, AvatarRules, ::testing::ValuesIn(InsertDeleteCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Areas, AvatarRules, ::testing::ValuesIn(AreaCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(PatternRepeat, AvatarRules, ::testing::ValuesIn(PatternRepeatCases()),
                         CaseName);

}  // namespace
}  // namespace pollwright::testing
