// What the store check finds wrong in records.
#include "app/store/store_record_checks.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "app/shared/padded_text.h"
#include "doorkit/devices/ascii_case.h"

namespace pollwright {
namespace {

// A field holding "JOE" and 27 spaces comes out as "JOE" in quotes, with unprintable bytes
// escaped.
std::string Quoted(std::string_view field) {
  return "\"" + PrintableBytes(WithoutTrailingSpaces(field)) + "\"";
}

// The number of the last choice in use, 0 when none is.
int LastChoiceInUse(const TopicRecord& topic) {
  // The scan goes on past empty choices: with texts in 1, 2 and 4 the answer is 4, which lets
  // CheckChoices see the gap at 3.
  int last = 0;
  for (int i = 1; i <= TopicRecord::kChoices; ++i) {
    if (FieldInUse(topic.ChoiceText[i - 1])) last = i;
  }
  return last;
}

// Adds at most one problem per topic. With only choices 1 and 4 in use, choice 2 is reported and
// choice 3 is not.
void CheckChoices(int n, const TopicRecord& topic, std::vector<std::string>& problems) {
  const std::string which = "topic " + std::to_string(n);
  const int last = LastChoiceInUse(topic);
  if (last == 0) {
    problems.push_back(which + " has no choice to vote for");
    return;
  }
  for (int i = 1; i < last; ++i) {
    if (FieldInUse(topic.ChoiceText[i - 1])) continue;
    problems.push_back(which + ": choice " + std::to_string(i) +
                       " is empty but a later choice is in use");
    return;
  }
}

}  // namespace

std::optional<int> VoteFileTopic(std::string_view fileName) {
  const std::string name = UpperCaseAscii(std::string(fileName));
  constexpr std::string_view kStart = "TOPIC";
  constexpr std::string_view kEnd = ".DAT";
  // At least one character must remain between the two parts, so "TOPIC.DAT" stops here and
  // front() below has something to read.
  if (name.size() <= kStart.size() + kEnd.size()) return std::nullopt;
  if (name.compare(0, kStart.size(), kStart) != 0) return std::nullopt;
  if (name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0) return std::nullopt;
  const std::string_view digits =
      std::string_view(name).substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  // Refuses leading zeros ("topic03.dat"), a minus sign, which from_chars would accept, and the
  // "S" of "TOPICS.DAT".
  if (digits.front() < '1' || digits.front() > '9') return std::nullopt;
  int n = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Three separate cases: a number too big for int, characters left over as in "12a", and a number
  // that fits int but is past the limit, such as 32768.
  if (failure != std::errc() || end != digits.data() + digits.size() || n > 32767) {
    return std::nullopt;
  }
  return n;
}

std::vector<TopicRecord> DecodeTopics(std::string_view records) {
  std::vector<TopicRecord> topics;
  // Bytes after the last whole record are ignored, so a record is never decoded from part of its
  // bytes here.
  for (std::size_t at = 0; at + TopicRecord::kSize <= records.size(); at += TopicRecord::kSize) {
    topics.push_back(TopicRecord::Decode(records.substr(at, TopicRecord::kSize)));
  }
  return topics;
}

std::vector<std::string> TopicRecordProblems(const std::vector<TopicRecord>& topics) {
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (!FieldInUse(topics[i].TopicText))
      problems.push_back("topic " + std::to_string(n) + " has no text");
    CheckChoices(n, topics[i], problems);
  }
  return problems;
}

std::vector<std::string> VoteRecordProblems(std::string_view records, const TopicRecord* topic) {
  std::vector<std::string> problems;
  std::map<std::string, int> firstVote;  // voter name -> the first vote's number
  // Without a topic all six choices count as present, so only the test for "1" to "6" can object.
  const int last = topic ? LastChoiceInUse(*topic) : TopicRecord::kChoices;
  for (std::size_t at = 0; at + VoteRecord::kSize <= records.size(); at += VoteRecord::kSize) {
    const int i = static_cast<int>(at / VoteRecord::kSize) + 1;
    const VoteRecord vote = VoteRecord::Decode(records.substr(at, VoteRecord::kSize));
    const std::string which = "vote " + std::to_string(i);
    const std::string name(WithoutTrailingSpaces(vote.VoterName));
    const char digit = vote.ChoiceDigit;
    if (name.empty()) problems.push_back(which + " has no voter's name");
    if (digit < '1' || digit > '6') {
      problems.push_back(which + " (" + Quoted(name) + ") has the choice byte " +
                         PrintableBytes(std::string(1, digit)) + ", which names no choice");
    } else if (digit - '0' > last) {
      problems.push_back(which + " (" + Quoted(name) + ") is for choice " + digit +
                         ", which the topic does not have");
    }
    // emplace keeps the first entry, so each repeat is paired with the voter's first vote: votes
    // 2, 5 and 9 give "2 and 5" and "2 and 9". Names are compared byte for byte without trailing
    // spaces; empty ones are left out, having been reported above.
    const auto [first, added] = firstVote.emplace(name, i);
    if (!added && !name.empty()) {
      problems.push_back(Quoted(name) + " voted more than once (votes " +
                         std::to_string(first->second) + " and " + std::to_string(i) + ")");
    }
  }
  return problems;
}

std::string PrintableBytes(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9; as
    // unsigned it gives \xE9.
    const auto value = static_cast<unsigned char>(byte);
    // The backslash is escaped too, as \x5C, so an escape in the output cannot be confused with
    // the same characters in the record.
    if (value >= 32 && value < 127 && byte != '\\') {
      out += byte;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
    out += escaped;
  }
  return out;
}

}  // namespace pollwright
