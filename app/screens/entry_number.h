// The number a caller typed at a topic prompt or as a selection key.
#pragma once

#include <string_view>

namespace pollwright {

// `text` read as a decimal number from its start (leading spaces skipped; an optional sign,
// digits and one decimal point, read as far as they go; no digits at all read as 0), rounded
// to the nearest whole number with an exact half going to the even neighbour: "7" -> 7,
// "07" -> 7, " 3" -> 3, "A" -> 0, "2.5" -> 2, "3.5" -> 4. Numbers beyond the range of int are
// held at its limits.
int EntryNumber(std::string_view text);

}  // namespace pollwright
