// The kit's number texts: NumberText and TextToInteger.
#include "doorkit/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pollwright {
namespace {

// A positive number gets no leading blank, and both ends of the 16-bit range are written in full.
TEST(NumberText, DecimalWithoutSpaces) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(42), "42");
  EXPECT_EQ(NumberText(-7), "-7");
  EXPECT_EQ(NumberText(32767), "32767");
  EXPECT_EQ(NumberText(-32768), "-32768");
}

// Spaces are skipped, then digits are read up to the first other character, so "12abc34" gives 12.
// Text with no number there gives 0. &H in either case starts a hex number: 1F is 16 + 15 = 31.
TEST(TextToInteger, ReadsTheLeadingNumber) {
  struct Case {
    std::string text;
    std::int32_t expected;
  };
  for (const Case& c : {
           Case{"2", 2},
           Case{" 38400 Baud", 38400},
           Case{"COM2", 0},
           Case{"-5", -5},
           Case{"", 0},
           Case{"   ", 0},
           Case{"-", 0},
           Case{"007", 7},
           Case{"12abc34", 12},
           Case{"\t5", 0},  // only spaces are skipped
           Case{"&H1F", 31},
           Case{"&hff", 255},
           Case{"  &HzZ", 0},
           Case{"&H", 0},
           Case{"1954", 1954},
       }) {
    EXPECT_EQ(TextToInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace pollwright
