// Reading typed topic numbers and selection keys.
#include "app/screens/entry_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace pollwright {
namespace {

// Checks how EntryNumber turns typed text into an int. It skips leading spaces, accepts a sign,
// stops at the first character that cannot continue the number, and gives 0 if there is none.
// Fractions are rounded and results are kept within the range of int.
struct EntryCase {
  const char* text;
  int number;
};

TEST(EntryNumberTest, ReadsTheNumberFromTheStartOfTheEntry) {
  const EntryCase cases[] = {
      {"7", 7},   {"07", 7},  {" 3", 3},  {"  12", 12},  {"A", 0},   {"", 0},
      {"   ", 0}, {"-1", -1}, {"+4", 4},  {"12abc", 12}, {"1 2", 1}, {"-", 0},
      {".", 0},   {"0", 0},   {"99", 99}, {"3-", 3},     {"x7", 0},
  };
  for (const EntryCase& c : cases) EXPECT_EQ(EntryNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(EntryNumberTest, RoundsToNearestWithHalvesToEven) {
  // Only an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.51 gives 3.
  const EntryCase cases[] = {
      {"2.5", 2},   {"3.5", 4},  {"0.5", 0},   {".5", 0},       {"1.5", 2},   {"2.4", 2},
      {"2.6", 3},   {"2.51", 3}, {"2.50", 2},  {"2.500001", 3}, {"-2.5", -2}, {"-3.5", -4},
      {"-0.6", -1}, {"4.", 4},   {"1.2.7", 1}, {"9.9", 10},
  };
  for (const EntryCase& c : cases) EXPECT_EQ(EntryNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(EntryNumberTest, HoldsHugeNumbersAtTheLimit) {
  // Rounding can cross the limit: 2147483647.5 would become 2147483648 and is held at INT_MAX.
  const EntryCase cases[] = {
      {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
      {"2147483647", INT_MAX},           {"2147483648", INT_MAX},
      {"2147483646.5", 2147483646},      {"2147483647.5", INT_MAX},
      {"-2147483647", -INT_MAX},         {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},          {"-2147483648.5", INT_MIN},
  };
  for (const EntryCase& c : cases) EXPECT_EQ(EntryNumber(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pollwright
