// The votes of one topic counted: the number of voters and how many chose each choice, as the
// results screen and the sysop's tools both show them.
#pragma once

#include <array>
#include <cstdint>

#include "app/store/topic_records.h"
#include "app/store/topic_store.h"

namespace pollwright {

struct VoteTally {
  std::int16_t voters = 0;
  std::array<std::int16_t, TopicRecord::kChoices> counters{};
};

// Counts every vote of `votes`; a vote whose digit names no choice (anything but "1" to "6")
// counts as a voter only. False, with `error` set, when the file cannot be read.
bool TallyVotes(const VoteFile& votes, VoteTally& tally, StoreError& error);

}  // namespace pollwright
