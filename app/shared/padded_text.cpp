// Texts filled with spaces on the right.
#include "app/shared/padded_text.h"

namespace pollwright {

bool FieldInUse(std::string_view field) {
  return field.find_first_not_of(' ') != std::string_view::npos;
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace pollwright
