// The kit's two conversions between numbers and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pollwright {

// Decimal text of a 16-bit signed number, no spaces: "0", "42", "-7", "-32768".
std::string NumberText(std::int16_t n);

// The kit's one reading of a number held in a text: leading spaces skipped, "&H" followed by
// hexadecimal digits, or an optional "-" and the longest run of decimal digits; no digits
// give 0. "2" -> 2, " 38400 Baud" -> 38400, "COM2" -> 0, "-5" -> -5, "" -> 0.
std::int32_t TextToInteger(std::string_view text);

}  // namespace pollwright
