// Proper-name case for people's names.
#include "app/shared/capitalize_name.h"

#include "doorkit/devices/ascii_case.h"

namespace pollwright {
namespace {

bool Separator(char c) { return c == '\'' || c == ' ' || c == '-' || c == '.'; }

}  // namespace

std::string CapitalizeName(std::string_view name) {
  std::string result(name);
  if (result.empty()) return result;
  for (char& c : result) c = LowerAscii(c);
  result[0] = UpperAscii(result[0]);
  // The scan looks at the text as it is being changed; the last character triggers nothing.
  for (std::size_t i = 0; i + 1 < result.size(); ++i) {
    if (Separator(result[i])) result[i + 1] = UpperAscii(result[i + 1]);
  }
  return result;
}

}  // namespace pollwright
