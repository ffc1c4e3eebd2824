// Exact decimal reading and rounding of a leading number.
#include "app/shared/leading_number.h"

#include <cstddef>
#include <limits>

namespace pollwright {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view LeadingDigits(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(0, end);
}

// Adds one to a string of decimal digits.
std::string Incremented(std::string digits) {
  // The carry runs from the last digit: "199" becomes "200". If every digit was 9, or there were
  // none, the loop runs out and a 1 goes in front: "99" gives "100", and the empty whole part of
  // ".7" gives "1".
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// Every computed result passes through here, which keeps the rules of WholeNumber: no leading
// zeros, and zero without a sign, so "-0.3" ends as plain "0".
WholeNumber Normalised(bool negative, std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return WholeNumber{};
  return WholeNumber{negative, std::string(digits.substr(first))};
}

// Whether the fraction after the point sends the whole part up: above one half always,
// exactly one half only when the whole part is odd.
bool RoundsUp(std::string_view whole, std::string_view fraction) {
  // The first digit settles all but a leading 5. After a 5, any later nonzero digit means more
  // than half: "2.501" gives 3, while "2.50" is an exact half and stays 2.
  if (fraction.empty() || fraction[0] < '5') return false;
  if (fraction[0] > '5') return true;
  if (fraction.substr(1).find_first_not_of('0') != std::string_view::npos) return true;
  // A missing whole part counts as an even zero, so ".5" gives 0, whereas "3.5" gives 4.
  const char last = whole.empty() ? '0' : whole.back();
  return (last - '0') % 2 == 1;
}

}  // namespace

WholeNumber RoundedLeadingNumber(std::string_view line) {
  // Only spaces are skipped; a line that starts with a tab reads as 0.
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string_view::npos) return WholeNumber{};
  line.remove_prefix(at);
  bool negative = false;
  if (line.front() == '-' || line.front() == '+') {
    negative = line.front() == '-';
    line.remove_prefix(1);
  }
  const std::string_view whole = LeadingDigits(line);
  line.remove_prefix(whole.size());
  std::string_view fraction;
  if (!line.empty() && line.front() == '.') fraction = LeadingDigits(line.substr(1));
  // A lone sign or point, or text such as "abc", has no digits and reads as 0.
  if (whole.empty() && fraction.empty()) return WholeNumber{};
  std::string digits(whole);
  if (RoundsUp(whole, fraction)) digits = Incremented(digits);
  return Normalised(negative, digits);
}

// Long division, digit by digit. The remainder stays below the divisor, so each step yields a
// single digit: 605 by 60 gives 0, 1, 0, and Normalised trims "010" to "10".
WholeNumber DivideDroppingRemainder(const WholeNumber& number, unsigned divisor) {
  std::string quotient;
  unsigned long long remainder = 0;
  for (char digit : number.digits) {
    remainder = remainder * 10 + static_cast<unsigned>(digit - '0');
    quotient += static_cast<char>('0' + remainder / divisor);
    remainder %= divisor;
  }
  return Normalised(number.negative, quotient);
}

std::string DecimalText(const WholeNumber& number) {
  return number.negative ? "-" + number.digits : number.digits;
}

std::optional<int> SmallValue(const WholeNumber& number) {
  // The largest int has ten digits, so anything longer cannot fit; stopping here also keeps the
  // sum below from overflowing.
  if (number.digits.size() > 10) return std::nullopt;
  long long value = 0;
  for (char digit : number.digits) value = value * 10 + (digit - '0');
  // The sign is applied before the range check, so that -2147483648 is accepted although
  // 2147483648 is not.
  if (number.negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace pollwright
