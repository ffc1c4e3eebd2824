// The kit's conversions between numbers and texts, and the 16-bit range it writes numbers in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pollwright {

// Decimal text of a 16-bit signed number, no spaces: "0", "42", "-7", "-32768".
std::string NumberText(std::int16_t n);

// `value` held to the range of a 16-bit signed number, the width the kit writes numbers in.
std::int16_t Clamp16(long long value);

// The kit's one reading of a number held in a text: leading spaces skipped, "&H" followed by
// hexadecimal digits, or an optional "-" and the longest run of decimal digits; no digits
// give 0. "2" -> 2, " 38400 Baud" -> 38400, "COM2" -> 0, "-5" -> -5, "" -> 0.
std::int32_t TextToInteger(std::string_view text);

}  // namespace pollwright
