// Numbers to texts and back, the kit's way.
#include "doorkit/number_text.h"

#include <algorithm>
#include <cstdint>

namespace pollwright {

std::int16_t Clamp16(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767));
}

std::string NumberText(std::int16_t n) { return std::to_string(n); }

std::int32_t TextToInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // The sum is kept unsigned, so a run of digits too long for 32 bits wraps around, where a signed
  // sum would be undefined.
  std::uint32_t value = 0;
  if (i < text.size() && text[i] == '&') {
    // Steps over the "&" and the character after it, whatever that is: "&H1F" and "&h1F" both give
    // 31, and a lone "&" gives 0.
    for (i += 2; i < text.size(); ++i) {
      const char c = text[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        break;
      value = value * 16u + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  const std::int32_t result = static_cast<std::int32_t>(value);
  // Negated while still unsigned: for "-2147483648" the signed result is already the lowest value
  // and has no positive counterpart.
  return negative ? static_cast<std::int32_t>(0u - value) : result;
}

}  // namespace pollwright
