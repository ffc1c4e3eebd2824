// The percentage rule of the results screen.
#include "app/screens/vote_share.h"

#include <limits>

namespace pollwright {
namespace {

// 2 to the power of one less than the digits of a long double's significand: from it up to
// twice it, a long double holds whole numbers only.
constexpr long double WholeNumbersFrom() {
  long double whole = 1;
  for (int digit = 1; digit < std::numeric_limits<long double>::digits; ++digit) whole *= 2;
  return whole;
}

// `x` rounded to a whole number in the default mode, to nearest with halves to even, as the
// maths library's nearbyint does it, without that library: the program then needs no libm,
// one shared object fewer to find, map and relocate at every start. Adding the number from
// which a long double holds whole numbers only rounds the fraction away by the mode, and
// taking it off again is exact; negative values go the same way mirrored, which to-nearest
// rounding is. A share is far below that number.
long double RoundHalfToEven(long double x) {
  constexpr long double kWhole = WholeNumbersFrom();
  if (x < 0) return -((-x + kWhole) - kWhole);
  return (x + kWhole) - kWhole;
}

}  // namespace

int VoteShare(std::int16_t counter, std::int16_t voters) {
  if (voters == 0) return 0;
  const long double share = static_cast<long double>(counter) / static_cast<long double>(voters);
  const long double percent = share * 100.0L;
  return static_cast<int>(RoundHalfToEven(percent));
}

}  // namespace pollwright
