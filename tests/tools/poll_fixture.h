// A small poll for the tool tests, built as the snapshot the tools read: a topic written with
// code page 437 letters, quotes, commas and markup, a hidden topic and a closed one.
#pragma once

#include <string>
#include <vector>

#include "app/tools/poll_snapshot.h"

namespace pollwright::testing {

inline TopicSummary Summary(int number, const std::string& creator, const std::string& text,
                            const std::vector<std::string>& choices,
                            const std::vector<std::int16_t>& counts, std::int16_t voters) {
  TopicSummary topic;
  topic.number = number;
  topic.record.CreatorName = creator;
  topic.record.TopicText = text;
  for (std::size_t i = 0; i < choices.size(); ++i) topic.record.ChoiceText[i] = choices[i];
  topic.record = TopicRecord::Decode(topic.record.Encode());  // full-width fields, as read
  for (std::size_t i = 0; i < counts.size(); ++i) topic.tally.counters[i] = counts[i];
  topic.tally.voters = voters;
  return topic;
}

// Topic 1: "Caf\x82 <b>\"quoted\", & more</b>" by "Zo\x89" (the PC's é and ë), choices
// "Yes, sure" (2 votes) and "No \"way\"" (1 vote). Topic 2 is hidden. Topic 3 is closed,
// closing time passed, and nobody voted.
inline PollSnapshot SamplePoll() {
  PollSnapshot poll;
  poll.now = {2027, 1, 10, 12, 0};
  poll.topics.push_back(Summary(1, "Zo\x89", "Caf\x82 <b>\"quoted\", & more</b>",
                                {"Yes, sure", "No \"way\""}, {2, 1}, 3));
  TopicSummary hidden = Summary(2, "Spam Bot", "Buy now", {"Click"}, {}, 0);
  hidden.state.hidden = true;
  poll.topics.push_back(hidden);
  TopicSummary closed = Summary(3, "Sam Seed", "It's over", {"A", "B"}, {}, 0);
  closed.state.closesAt = LocalMinute{2027, 1, 5, 18, 0};
  closed.closed = true;
  poll.topics.push_back(closed);
  return poll;
}

}  // namespace pollwright::testing
