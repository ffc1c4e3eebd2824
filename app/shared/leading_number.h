// The numbers held as text in some drop files (a speed code, the seconds left) and typed by
// callers (a topic number, a selection key): the decimal number at the start of a line,
// rounded to a whole number with halves going to the even neighbour. The value is kept as its
// digits, so no line is too long or too fine to read exactly and nothing passes through
// floating point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pollwright {

struct WholeNumber {
  bool negative = false;     // never set for zero
  std::string digits = "0";  // decimal digits without leading zeros
};

// The decimal number at the start of `line`: leading spaces, an optional sign, digits, and
// an optional point with a fraction; at least one digit before or after the point. Rounded
// to the nearest whole number, halves to the even neighbour. A line that does not start with
// a number reads as 0.
WholeNumber RoundedLeadingNumber(std::string_view line);

// `number` divided by `divisor` (not 0), the remainder dropped, so the result is rounded
// toward zero.
WholeNumber DivideDroppingRemainder(const WholeNumber& number, unsigned divisor);

// The digits with a minus sign in front when negative.
std::string DecimalText(const WholeNumber& number);

// The value as an int, when it fits in 32 bits.
std::optional<int> SmallValue(const WholeNumber& number);

}  // namespace pollwright
