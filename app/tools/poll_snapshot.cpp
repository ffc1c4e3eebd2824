// Reading the poll for the sysop's tools: files that are not there count as empty and are
// left uncreated.
#include "app/tools/poll_snapshot.h"

#include <system_error>

#include "app/screens/vote_share.h"
#include "app/shared/case_insensitive_path.h"
#include "app/shared/padded_text.h"
#include "app/store/state_file.h"
#include "app/store/topic_store.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Gathers topics, states and votes into one PollSnapshot. ReadPollSnapshot fixes the time, reads
// the states, then the topic records, whose closed flag needs both, and last tallies each topic's
// votes. Topic and vote files are looked for with Exists before they are opened read-only, which
// is how a missing file becomes an empty result and not an error. Any real failure gives up the
// whole snapshot, with the reason left in the StoreError.
FileAccess Reading(LockWait wait) { return {OpenMode::ReadOnly, IfMissing::Fail, wait}; }

bool Exists(const fs::path& directory, const std::string& name) {
  return FindPathIgnoringCase(directory / name).has_value();
}

// True means that nothing failed, not that there are votes: without a vote file the topic keeps
// the tally it was made with.
bool TallyTopic(const fs::path& directory, TopicSummary& topic, LockWait wait, StoreError& error) {
  if (!Exists(directory, VoteFileName(topic.number))) return true;
  const std::optional<VoteFile> votes =
      VoteFile::Open(directory, topic.number, Reading(wait), error);
  if (!votes) return false;
  const std::optional<VoteTally> tally = votes->Tally(error);
  if (tally) topic.tally = *tally;
  return tally.has_value();
}

bool ReadTopics(const fs::path& directory, PollSnapshot& poll, const TopicStates& states,
                LockWait wait, StoreError& error) {
  if (!Exists(directory, kTopicFileName)) return true;
  const std::optional<TopicFile> file = TopicFile::Open(directory, Reading(wait), error);
  if (!file) return false;
  const int count = file->TopicCount(error);
  // `error` must be ok on entry, since both the loop and the result depend on it. If counting
  // fails, the loop does not start, whatever `count` holds.
  for (int n = 1; error.ok && n <= count; ++n) {
    TopicSummary topic;
    topic.number = n;
    topic.record = file->ReadTopic(n, error);
    topic.state = states.Of(n);
    topic.closed = topic.state.IsClosed(poll.now);
    // Topics are added in order from 1 with no gaps, so topic n is element n - 1; `show` relies on
    // that.
    if (error.ok) poll.topics.push_back(std::move(topic));
  }
  return error.ok;
}

// Without this check a mistyped directory would look like a poll with no topics, as missing files
// count as empty.
bool MissingDirectory(const fs::path& directory, StoreError& error) {
  // This overload does not throw: a path that cannot be examined gives false and is reported as
  // missing.
  if (std::error_code ignored; fs::is_directory(directory, ignored)) return false;
  error = {false, "There is no door directory " + directory.string()};
  return true;
}

}  // namespace

std::vector<int> ChoicesInUse(const TopicRecord& record) {
  std::vector<int> choices;
  for (int k = 1; k <= TopicRecord::kChoices; ++k) {
    if (FieldInUse(record.ChoiceText[k - 1])) choices.push_back(k);
  }
  return choices;
}

// `choice` counts from 1, as the numbers from ChoicesInUse do, while the counters are indexed from
// 0.
int ChoiceShare(const TopicSummary& topic, int choice) {
  return VoteShare(topic.tally.counters[choice - 1], topic.tally.voters);
}

std::optional<PollSnapshot> ReadPollSnapshot(const fs::path& directory, LockWait wait,
                                             StoreError& error) {
  if (MissingDirectory(directory, error)) return std::nullopt;
  PollSnapshot poll;
  // The time is taken once, so all topics are judged open or closed at the same minute.
  poll.now = CurrentLocalMinute();
  const std::optional<TopicStates> states = ReadTopicStates(directory, error);
  if (!states) return std::nullopt;
  poll.damagedStates = states->damaged;
  if (!ReadTopics(directory, poll, *states, wait, error)) return std::nullopt;
  for (TopicSummary& topic : poll.topics) {
    if (!TallyTopic(directory, topic, wait, error)) return std::nullopt;
  }
  return poll;
}

// Zero and an empty result differ: 0 is a poll without topics, empty means that the count could
// not be read and `error` says why.
std::optional<int> CountTopics(const fs::path& directory, LockWait wait, StoreError& error) {
  if (MissingDirectory(directory, error)) return std::nullopt;
  if (!Exists(directory, kTopicFileName)) return 0;
  const std::optional<TopicFile> file = TopicFile::Open(directory, Reading(wait), error);
  if (!file) return std::nullopt;
  const int count = file->TopicCount(error);
  if (!error.ok) return std::nullopt;
  return count;
}

std::string NoSuchTopic(int n, int topicCount) {
  return "there is no topic " + std::to_string(n) + " (the poll has " + std::to_string(topicCount) +
         (topicCount == 1 ? " topic)" : " topics)");
}

std::optional<std::vector<VoteRecord>> ReadVotes(const fs::path& directory, int n, LockWait wait,
                                                 StoreError& error) {
  std::vector<VoteRecord> records;
  if (!Exists(directory, VoteFileName(n))) return records;
  const std::optional<VoteFile> votes = VoteFile::Open(directory, n, Reading(wait), error);
  if (!votes) return std::nullopt;
  const int count = votes->VoteCount(error);
  // The record of a failed read is added too, but the loop then stops and the check below discards
  // the whole list.
  for (int i = 1; error.ok && i <= count; ++i) records.push_back(votes->ReadVote(i, error));
  if (!error.ok) return std::nullopt;
  return records;
}

}  // namespace pollwright
