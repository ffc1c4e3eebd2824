// The poll as the sysop's tools see it at one moment: every topic with its state and its
// counted votes, read under the door's locks without creating or changing any file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/store/data_file.h"
#include "app/store/file_lock.h"
#include "app/store/local_minute.h"
#include "app/store/topic_records.h"
#include "app/store/topic_states.h"
#include "app/store/topic_store.h"

namespace pollwright {

struct TopicSummary {
  int number = 0;
  TopicRecord record;
  TopicState state;
  bool closed = false;  // takes no new vote now (closed by hand or past its closing time)
  VoteTally tally;
};

struct PollSnapshot {
  LocalMinute now;
  std::vector<TopicSummary> topics;  // every topic, hidden ones included, in number order
  std::vector<DamagedStateLine> damagedStates;
};

// The numbers of the choices in use (any text but spaces), in order.
std::vector<int> ChoicesInUse(const TopicRecord& record);

// A choice's share of the topic's votes in whole percent, rounded as the door's results show.
int ChoiceShare(const TopicSummary& topic, int choice);

// Reads the poll in `directory`; locks are waited for at most `wait`.
std::optional<PollSnapshot> ReadPollSnapshot(const std::filesystem::path& directory, LockWait wait,
                                             StoreError& error);

// The number of topics in `directory` (0 without a topic file).
std::optional<int> CountTopics(const std::filesystem::path& directory, LockWait wait,
                               StoreError& error);

// "there is no topic 9 (the poll has 4 topics)".
std::string NoSuchTopic(int n, int topicCount);

// The vote records of topic `n` (none without a vote file).
std::optional<std::vector<VoteRecord>> ReadVotes(const std::filesystem::path& directory, int n,
                                                 LockWait wait, StoreError& error);

}  // namespace pollwright
