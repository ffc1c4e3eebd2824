// Texts filled with spaces on the right, as the fixed-width fields of the data files and of
// the binary drop file hold them, and as callers leave their typed entries.
#pragma once

#include <string_view>

namespace pollwright {

// True when the field (or a typed entry) holds anything other than spaces.
bool FieldInUse(std::string_view field);

// `text` without the spaces at its end.
std::string_view WithoutTrailingSpaces(std::string_view text);

}  // namespace pollwright
