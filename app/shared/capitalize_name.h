// Proper-name case for people's names: "JOHN O'BRIEN-SMITH" becomes "John O'Brien-Smith".
#pragma once

#include <string>
#include <string_view>

namespace pollwright {

// Lower-cases the letters A-Z, then upper-cases the first character and every character that
// follows an apostrophe, space, hyphen or full stop. Only ASCII letters change.
std::string CapitalizeName(std::string_view name);

}  // namespace pollwright
