// Reading and writing the text of the topic states.
#include "app/store/topic_states.h"

#include <charconv>

namespace pollwright {
namespace {

// The message in ParseTopicStates spells this number out, so the two must change together.
constexpr int kMaxTopic = 32767;

// The words are views into `line` and last only as long as its text. Runs of spaces and tabs give
// no empty words, so each word has a first character.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole word must be the number: "7x" and "+7" are refused, while "007" reads as 7.
std::optional<int> TopicNumber(std::string_view word) {
  int n = 0;
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (failure != std::errc() || end != word.data() + word.size() || n < 1 || n > kMaxTopic) {
    return std::nullopt;
  }
  return n;
}

// The state the words after the number give; empty `problem` when they all make sense.
TopicState StateOfWords(const std::vector<std::string_view>& words, std::string& problem) {
  TopicState state;
  for (std::size_t i = 1; i < words.size() && problem.empty(); ++i) {
    if (words[i] == "hidden") {
      state.hidden = true;
    } else if (words[i] == "closed") {
      state.closed = true;
    } else if (words[i] == "closes") {
      // "closes" uses up the next two words. In "7 closes 2027-01-05 18:00 hidden" it stands at 1,
      // the skip moves i to 3 and the loop goes on with "hidden" at 4. With fewer than two words
      // left the empty text fails to parse.
      const std::string when = i + 2 < words.size()
                                   ? std::string(words[i + 1]) + " " + std::string(words[i + 2])
                                   : std::string();
      state.closesAt = ParseLocalMinute(when);
      if (!state.closesAt) problem = "\"closes\" is not followed by a time YYYY-MM-DD HH:MM";
      i += 2;
    } else {
      problem = "unknown word \"" + std::string(words[i]) + "\"";
    }
  }
  if (problem.empty() && state.closed && state.closesAt) problem = "both closed and closes";
  if (problem.empty() && state.IsPlain()) problem = "no state after the topic number";
  return state;
}

}  // namespace

TopicState TopicStates::Of(int n) const {
  // find, unlike operator[], adds no entry for a topic that is only asked about.
  const auto found = topics.find(n);
  return found == topics.end() ? TopicState{} : found->second;
}

bool TopicStates::RefusesVotes(int n, const LocalMinute& now) const {
  const TopicState state = Of(n);
  return state.hidden || state.IsClosed(now);
}

void TopicStates::Set(int n, const TopicState& state) {
  // Keeps plain states out of the map. One left in would be written as a bare number, which
  // StateOfWords rejects on the next reading.
  if (state.IsPlain()) {
    topics.erase(n);
  } else {
    topics[n] = state;
  }
}

TopicStates ParseTopicStates(std::string_view text) {
  TopicStates states;
  int lineNumber = 0;
  while (!text.empty()) {
    // A last line without a newline ends at the end of the text; the second min below keeps the
    // removal within it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Notes and blank lines count too, so the number matches what an editor shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;
    std::string problem;
    const std::optional<int> n = TopicNumber(words[0]);
    const TopicState state = n ? StateOfWords(words, problem) : TopicState{};
    if (!n) problem = "it does not start with a topic number from 1 to 32767";
    // The first good line for a topic wins and a later one is kept as damaged. An empty `problem`
    // implies that `n` holds a number.
    if (problem.empty() && states.topics.count(*n) != 0) {
      problem = "topic " + std::to_string(*n) + " already has a line";
    }
    if (!problem.empty()) {
      states.damaged.push_back({lineNumber, std::string(line), problem});
      continue;
    }
    states.topics[*n] = state;
  }
  return states;
}

// The order is fixed whatever order was read: "closed hidden" is written back as "hidden closed".
// A plain state gives an empty string.
std::string StateWords(const TopicState& state) {
  std::string words;
  const auto add = [&words](const std::string& word) {
    if (!words.empty()) words += ' ';
    words += word;
  };
  if (state.hidden) add("hidden");
  if (state.closed) add("closed");
  if (state.closesAt) add("closes " + FormatLocalMinute(*state.closesAt));
  return words;
}

std::string FormatTopicStates(const TopicStates& states) {
  std::string text =
      "# Topic states: a topic number, then hidden, closed or closes YYYY-MM-DD HH:MM "
      "(local time).\n";
  for (const auto& [n, state] : states.topics) {
    text += std::to_string(n) + " " + StateWords(state) + "\n";
  }
  // Kept as notes: they were not read, so they must not start to count on the next reading.
  for (const DamagedStateLine& line : states.damaged) text += "# not read: " + line.text + "\n";
  return text;
}

}  // namespace pollwright
