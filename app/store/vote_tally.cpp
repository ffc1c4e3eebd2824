// Counting a topic's votes.
#include "app/store/vote_tally.h"

namespace pollwright {

// Clears the tally, then reads the votes one by one from record 1, stopping at the first error
// with the counts so far left in `tally`; '1' adds to counters[0].
bool TallyVotes(const VoteFile& votes, VoteTally& tally, StoreError& error) {
  tally = VoteTally{};
  tally.voters = votes.VoteCount(error);
  if (!error.ok) return false;
  for (int i = 1; i <= tally.voters; ++i) {
    const VoteRecord vote = votes.ReadVote(i, error);
    if (!error.ok) return false;
    if (vote.ChoiceDigit >= '1' && vote.ChoiceDigit <= '6')
      ++tally.counters[vote.ChoiceDigit - '1'];
  }
  return true;
}

}  // namespace pollwright
