// Reading a typed number the way the topic prompts and the selection key take it.
#include "app/entry_number.h"

#include <cctype>
#include <climits>

namespace pollwright {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// How the fraction digits after the decimal point compare with one half.
enum class Fraction { BelowHalf, Half, AboveHalf };

Fraction CompareWithHalf(std::string_view digits) {
  if (digits.empty() || digits[0] < '5') return Fraction::BelowHalf;
  if (digits[0] > '5') return Fraction::AboveHalf;
  for (char c : digits.substr(1)) {
    if (c != '0') return Fraction::AboveHalf;
  }
  return Fraction::Half;
}

}  // namespace

int EntryNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  text.remove_prefix(at);

  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  // Whole part, held at the limit once it passes the range of int.
  long long whole = 0;
  at = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    if (whole <= INT_MAX) whole = whole * 10 + (text[at] - '0');
  }
  std::size_t fractionEnd = at;
  if (at < text.size() && text[at] == '.') {
    fractionEnd = at + 1;
    while (fractionEnd < text.size() && IsDigit(text[fractionEnd])) ++fractionEnd;
  }
  const std::string_view fraction =
      fractionEnd > at ? text.substr(at + 1, fractionEnd - at - 1) : std::string_view();

  switch (CompareWithHalf(fraction)) {
    case Fraction::BelowHalf:
      break;
    case Fraction::Half:
      if (whole % 2 != 0) ++whole;
      break;
    case Fraction::AboveHalf:
      ++whole;
      break;
  }
  if (whole > INT_MAX) whole = INT_MAX;
  return static_cast<int>(negative ? -whole : whole);
}

}  // namespace pollwright
