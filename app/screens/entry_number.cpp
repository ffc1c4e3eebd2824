// Reading a typed number the way the topic prompts and the selection key take it.
#include "app/screens/entry_number.h"

#include <climits>
#include <optional>

#include "app/shared/leading_number.h"

namespace pollwright {

int EntryNumber(std::string_view text) {
  const WholeNumber number = RoundedLeadingNumber(text);
  if (const std::optional<int> value = SmallValue(number)) return *value;
  return number.negative ? INT_MIN : INT_MAX;
}

}  // namespace pollwright
