// The sysop's states of the topics, kept as text beside the data files, one line per topic
// that has a state: its number, then "hidden" (not listed, no vote, no results in the door),
// "closed" (no new vote; votes and results kept) or "closes YYYY-MM-DD HH:MM" (closed from
// that local time on), e.g. "7 hidden closed". Lines starting with "#" and blank lines are
// notes. A line that cannot be read is named, kept (as a note once the text is written again)
// and has no effect; the other lines still count.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/local_minute.h"

namespace pollwright {

struct TopicState {
  bool hidden = false;
  bool closed = false;                  // closed by hand, now
  std::optional<LocalMinute> closesAt;  // closes by itself at this time

  bool IsClosed(const LocalMinute& now) const { return closed || (closesAt && *closesAt <= now); }
  // True when the topic is as every topic is without a state.
  bool IsPlain() const { return !hidden && !closed && !closesAt; }
};

// A line of the state text that could not be read: where it is, what it says, what is wrong.
struct DamagedStateLine {
  int lineNumber = 0;
  std::string text;
  std::string problem;
};

struct TopicStates {
  std::map<int, TopicState> topics;  // by topic number; plain states are left out
  std::vector<DamagedStateLine> damaged;

  // The state of topic `n` (plain when it has none).
  TopicState Of(int n) const;
  bool IsHidden(int n) const { return Of(n).hidden; }
  // Hidden topics take no vote either.
  bool RefusesVotes(int n, const LocalMinute& now) const;
  // Records `state` for topic `n`; a plain state removes the topic's line.
  void Set(int n, const TopicState& state);
};

TopicStates ParseTopicStates(std::string_view text);
// The text of `states`: a note saying what the file is, one line per topic in number order,
// then each damaged line as it was found, kept as a note.
std::string FormatTopicStates(const TopicStates& states);
// The words after the number on a topic's line: "hidden closes 2027-01-05 18:00".
std::string StateWords(const TopicState& state);

}  // namespace pollwright
