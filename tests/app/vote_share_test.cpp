// A choice's share of the votes in whole percent.
#include "app/screens/vote_share.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The share's own rounding gives what the maths library's nearbyint gives for the same
// extended-precision product, for every count of the smaller polls and of both signs (a
// damaged file can hold a negative counter), and along the largest.
TEST(VoteShareTest, RoundsAsTheMathsLibraryDoesForEveryCount) {
  const auto expected = [](int counter, int voters) {
    const long double percent =
        static_cast<long double>(counter) / static_cast<long double>(voters) * 100.0L;
    return static_cast<int>(std::nearbyint(percent));
  };
  for (int voters = 1; voters <= 400; ++voters) {
    for (int counter = -voters; counter <= voters; ++counter) {
      ASSERT_EQ(VoteShare(static_cast<std::int16_t>(counter), static_cast<std::int16_t>(voters)),
                expected(counter, voters))
          << counter << " of " << voters;
    }
  }
  for (int voters : {32767, 32766, 20000, 12345}) {
    for (int counter = 0; counter <= voters; counter += 7) {
      ASSERT_EQ(VoteShare(static_cast<std::int16_t>(counter), static_cast<std::int16_t>(voters)),
                expected(counter, voters))
          << counter << " of " << voters;
    }
  }
}

// A topic without votes would otherwise divide zero by zero.
TEST(VoteShareTest, NoVotersGiveEveryChoiceZero) { EXPECT_EQ(VoteShare(0, 0), 0); }

}  // namespace
}  // namespace pollwright
