// The poll as the sysop reads it on a terminal: `list`, one line per topic (hidden ones
// included), and `show`, one topic with a bar per choice and its voters. Lines are cut to the
// terminal's width (0: no cut); callers' text shows as UTF-8 glyphs, never as control codes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/tools/poll_snapshot.h"

namespace pollwright {

std::string ListText(const PollSnapshot& poll, std::size_t width);
std::string ShowText(const TopicSummary& topic, const std::vector<VoteRecord>& votes,
                     std::size_t width);

// The state as `list` shows it: "open", "closed", "closes 2027-01-05 18:00"; "hidden" for a
// hidden open topic, "hidden, " before the others for a hidden one.
std::string ListState(const TopicSummary& topic);

}  // namespace pollwright
