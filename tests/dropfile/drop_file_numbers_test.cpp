// The numeric lines of drop files: the leading decimal number read exactly, rounded with
// halves to the even neighbour, and divided with the remainder dropped.
#include "app/shared/leading_number.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(DropFileNumbers, LeadingNumberRoundedHalvesToEven) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"3", "3"},
      {"  42 seconds", "42"},  // leading spaces ignored, the rest of the line too
      {"+7", "7"},
      {"-7", "-7"},
      {"007", "7"},
      {"2.5", "2"},
      {"3.5", "4"},
      {"-2.5", "-2"},
      {"-3.5", "-4"},
      {"0.5", "0"},
      {"1.5", "2"},
      {"2.4999999", "2"},
      {"2.5000001", "3"},  // just above one half goes up, even from an even number
      {"2.6", "3"},
      {".5", "0"},
      {".51", "1"},
      {"9.5", "10"},
      {"999.5", "1000"},
      {"5.", "5"},
      {"-0.4", "0"},  // no minus on zero
      {"-.5", "0"},
      {"", "0"},
      {"   ", "0"},
      {"abc", "0"},
      {"-", "0"},
      {"- 5", "0"},
      {".", "0"},
      {"\t5", "0"},  // only spaces are skipped
      {"1e3", "1"},
      {"12345678901234567890.5", "12345678901234567890"},
      {"12345678901234567891.5", "12345678901234567892"},
      {"99999999999999999999.9", "100000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalText(RoundedLeadingNumber(c.line)), c.expected) << '"' << c.line << '"';
  }
}

TEST(DropFileNumbers, DivisionDropsTheRemainderTowardZero) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"5400", "90"}, {"59", "0"},
      {"60", "1"},    {"119", "1"},
      {"-59", "0"},   {"-60", "-1"},
      {"-90", "-1"},  {"-120", "-2"},
      {"0", "0"},     {"600000000000000000000", "10000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalText(DivideDroppingRemainder(RoundedLeadingNumber(c.line), 60)), c.expected)
        << c.line;
  }
}

TEST(DropFileNumbers, SmallValueOnlyWhenItFits) {
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("4")), 4);
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("-2147483648")), -2147483648);
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("2147483647")), 2147483647);
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("2147483648")), std::nullopt);
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("4294967297")), std::nullopt);
  EXPECT_EQ(SmallValue(RoundedLeadingNumber("99999999999")), std::nullopt);
}

}  // namespace
}  // namespace pollwright
