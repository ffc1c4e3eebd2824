// A choice's share of a topic's votes in whole percent, as the results screen shows it.
#pragma once

#include <cstdint>

namespace pollwright {

// counter / voters * 100, worked out in that order in extended precision (a 64-bit
// significand, each step rounded to nearest), then rounded to the nearest whole number with an
// exact half going to the even neighbour: 1 of 8 gives 12, 3 of 8 gives 38, and 59 of 200
// gives 29 because the product falls just below 29.5. A topic nobody has voted on
// (voters 0) has no share to work out: every choice gets 0.
int VoteShare(std::int16_t counter, std::int16_t voters);

}  // namespace pollwright
