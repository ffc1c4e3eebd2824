// A choice's share of the votes in whole percent.
#include "app/screens/vote_share.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

struct ShareCase {
  std::int16_t counter;
  std::int16_t voters;
  int percent;
};

// Exact halves go to the even percent: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
// But 59 of 200, exactly 29.5, must give 29, not 30: 0.295 has no exact binary form, so rounding
// in integer arithmetic would fail here.
TEST(VoteShareTest, RoundsTheExtendedPrecisionProductHalfToEven) {
  const ShareCase cases[] = {
      {1, 3, 33},   {2, 3, 67},    {1, 6, 17},  {1, 8, 12},          {3, 8, 38},    {5, 8, 62},
      {23, 40, 58}, {59, 200, 29}, {2, 4, 50},  {1, 4, 25},          {1, 1, 100},   {0, 1, 0},
      {0, 7, 0},    {1, 200, 0},   {3, 200, 2}, {32767, 32767, 100}, {1, 32767, 0},
  };
  for (const ShareCase& c : cases) {
    EXPECT_EQ(VoteShare(c.counter, c.voters), c.percent) << c.counter << " of " << c.voters;
  }
}

// A topic without votes would otherwise divide zero by zero.
TEST(VoteShareTest, NoVotersGiveEveryChoiceZero) { EXPECT_EQ(VoteShare(0, 0), 0); }

}  // namespace
}  // namespace pollwright
