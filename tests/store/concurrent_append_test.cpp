// Several nodes at once: processes started together append into one file, and every record
// must arrive whole, once, with nothing overwritten; the checked vote append lets each caller
// in only once however many nodes try at the same moment.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/store/topic_store.h"
#include "tests/store/child_processes.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using ConcurrentAppendTest = testing::StoreDirectory;

constexpr int kNodes = 8;
// Must stay below 255: in the racing test a child returns its number of stored votes as its exit
// code, where 255 means failure, and one child may store all 200.
constexpr int kRecordsPerNode = 200;

// Unique for each node and number, for example "node 3 #17"; the checks read both numbers back out
// of it.
std::string Label(int node, int i) {
  return "node " + std::to_string(node) + " #" + std::to_string(i);
}

// Depends on nothing but its two arguments, so the parent can build the same record again and
// compare it with what a child wrote.
TopicRecord Topic(int node, int i) {
  TopicRecord record;
  record.CreatorName = "Node " + std::to_string(node);
  record.TopicText = "Topic " + Label(node, i);
  for (int c = 0; c < TopicRecord::kChoices; ++c) {
    record.ChoiceText[c] = "Choice " + std::to_string(c + 1) + " of " + Label(node, i);
  }
  return record;
}

void ExpectAllChildrenSucceeded(const std::vector<testing::ChildResult>& children) {
  // RunChildrenTogether returns an empty list when it gets no pipe, and without this check the
  // loop below would then pass having looked at nothing.
  ASSERT_EQ(children.size(), static_cast<std::size_t>(kNodes));
  for (const testing::ChildResult& child : children) {
    EXPECT_TRUE(child.exited && child.exitCode == 0)
        << "exit " << child.exitCode << " signal " << child.signal;
  }
}

TEST_F(ConcurrentAppendTest, EveryTopicArrivesWholeAndOnce) {
  ExpectAllChildrenSucceeded(testing::RunChildrenTogether(kNodes, [this](int node) {
    StoreError error;
    // Opened after the fork, so that each process has its own open file, as separate nodes would;
    // one opened before it would share its file position among the children.
    std::optional<TopicFile> file = TopicFile::Open(dir_, OpenMode::ReadWrite, error);
    // A failed expectation in a child would not reach the parent's test result, so the exit code
    // tells the step: 1 for opening, 2 for appending.
    if (!file) return 1;
    for (int i = 0; i < kRecordsPerNode; ++i) {
      if (!file->AppendTopic(Topic(node, i), error)) return 2;
    }
    return 0;
  }));

  const std::string bytes = ReadFile("TOPICS.DAT");
  // 8 nodes with 200 records of 455 bytes make 728000 bytes; an overwritten record would leave the
  // file shorter.
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kNodes * kRecordsPerNode) * 455u);
  std::set<std::string> seen;
  for (std::size_t at = 0; at < bytes.size(); at += 455) {
    const TopicRecord record = TopicRecord::Decode(std::string_view(bytes).substr(at, 455));
    // Skips "Topic " (6 characters) and the padding. In "Topic node 3 #17" the last character is
    // at 15, so the length is 15 - 5 = 10: "node 3 #17".
    const std::string label =
        record.TopicText.substr(6, record.TopicText.find_last_not_of(' ') - 5);
    seen.insert(label);
    const int node = std::stoi(record.CreatorName.substr(5));
    const int i = std::stoi(label.substr(label.find('#') + 1));
    // Compared in encoded form, as the decoded texts still carry their padding and the fresh
    // record's do not.
    EXPECT_EQ(record.Encode(), Topic(node, i).Encode()) << "record at byte " << at;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kNodes * kRecordsPerNode));
}

TEST_F(ConcurrentAppendTest, EveryVoteArrivesWholeAndOnce) {
  ExpectAllChildrenSucceeded(testing::RunChildrenTogether(kNodes, [this](int node) {
    StoreError error;
    std::optional<VoteFile> file = VoteFile::Open(dir_, 1, error);
    if (!file) return 1;
    for (int i = 0; i < kRecordsPerNode; ++i) {
      // Keeps the digit within 1 to 6: node 5 votes 6, node 6 votes 1 again.
      const char digit = static_cast<char>('1' + node % 6);
      // No two labels are alike, so AlreadyVoted is a failure here as well.
      if (file->AppendVoteIfNotVoted(Label(node, i), digit, error) != VoteOutcome::Stored) {
        return 2;
      }
    }
    return 0;
  }));

  const std::string bytes = ReadFile("topic1.dat");
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kNodes * kRecordsPerNode) * 31u);
  std::set<std::string> seen;
  for (std::size_t at = 0; at < bytes.size(); at += 31) {
    const VoteRecord vote = VoteRecord::Decode(std::string_view(bytes).substr(at, 31));
    const std::string name = vote.VoterName.substr(0, vote.VoterName.find_last_not_of(' ') + 1);
    // From "node 3 #17" this leaves "3 #17", and stoi stops at the blank.
    const int node = std::stoi(name.substr(5));
    EXPECT_EQ(vote.ChoiceDigit, static_cast<char>('1' + node % 6)) << name;
    EXPECT_EQ((VoteRecord{name, vote.ChoiceDigit}.Encode()), bytes.substr(at, 31));
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kNodes * kRecordsPerNode));
}

// Every node runs through the same callers at once, as one caller logged on at several nodes
// would: each caller's vote must be stored exactly once.
TEST_F(ConcurrentAppendTest, CheckedVotesRacingFromEveryNodeStoreOneVotePerCaller) {
  // Not checked by ExpectAllChildrenSucceeded, because here the exit code is a count and may
  // rightly differ from 0.
  const std::vector<testing::ChildResult> children =
      testing::RunChildrenTogether(kNodes, [this](int node) {
        StoreError error;
        std::optional<VoteFile> file = VoteFile::Open(dir_, 1, error);
        if (!file) return 255;
        int stored = 0;
        for (int i = 0; i < kRecordsPerNode; ++i) {
          const std::string name = "Caller " + std::to_string(i);
          switch (file->AppendVoteIfNotVoted(name, static_cast<char>('1' + node % 6), error)) {
            case VoteOutcome::Stored:
              ++stored;
              break;
            case VoteOutcome::AlreadyVoted:
              break;
            case VoteOutcome::Refused:
            case VoteOutcome::Failed:
              return 255;
          }
        }
        return stored;
      });

  int stored = 0;
  for (const testing::ChildResult& child : children) {
    ASSERT_TRUE(child.exited && child.exitCode != 255) << "signal " << child.signal;
    stored += child.exitCode;
  }
  // How the votes divide among the nodes is chance; only their sum is fixed.
  EXPECT_EQ(stored, kRecordsPerNode);

  const std::string bytes = ReadFile("topic1.dat");
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kRecordsPerNode) * 31u);
  std::set<std::string> names;
  // Takes the 30 bytes of the name without the digit. Two votes of one caller from different nodes
  // could differ in the digit and would otherwise count as two names.
  for (std::size_t at = 0; at < bytes.size(); at += 31) names.insert(bytes.substr(at, 30));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kRecordsPerNode));
}

}  // namespace
}  // namespace pollwright
