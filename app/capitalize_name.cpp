// Proper-name case for people's names.
#include "app/capitalize_name.h"

namespace pollwright {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool Separator(char c) { return c == '\'' || c == ' ' || c == '-' || c == '.'; }

}  // namespace

std::string CapitalizeName(std::string_view name) {
  std::string result(name);
  if (result.empty()) return result;
  for (char& c : result) c = Lower(c);
  result[0] = Upper(result[0]);
  // The scan looks at the text as it is being changed; the last character triggers nothing.
  for (std::size_t i = 0; i + 1 < result.size(); ++i) {
    if (Separator(result[i])) result[i + 1] = Upper(result[i + 1]);
  }
  return result;
}

}  // namespace pollwright
