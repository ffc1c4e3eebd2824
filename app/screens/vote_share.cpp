// The percentage rule of the results screen.
#include "app/screens/vote_share.h"

#include <cmath>

namespace pollwright {

int VoteShare(std::int16_t counter, std::int16_t voters) {
  if (voters == 0) return 0;
  const long double share = static_cast<long double>(counter) / static_cast<long double>(voters);
  const long double percent = share * 100.0L;
  // nearbyint rounds in the default mode, to nearest with halves to even.
  return static_cast<int>(std::nearbyint(percent));
}

}  // namespace pollwright
