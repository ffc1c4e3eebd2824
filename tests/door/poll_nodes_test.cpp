// Two nodes of one BBS running the door at once in one directory, each with its own drop
// file: topics and votes stored at the same moment stay whole, and one caller on two nodes
// still votes once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

// Both nodes in one directory, at the main menu.
struct TwoNodes {
  // The topic file is written before either door is started, so both nodes find the same topics.
  // With the default empty `topics` none is written.
  TwoNodes(std::string_view name, std::string_view firstCaller, std::string_view secondCaller,
           const std::string& topics = "")
      : directory(name) {
    PreparePollDirectory(directory);
    if (!topics.empty()) directory.Write("TOPICS.DAT", topics);
    first = std::make_unique<PollCall>(directory, firstCaller, "NODE1.DOOR.SYS");
    second = std::make_unique<PollCall>(directory, secondCaller, "NODE2.DOOR.SYS");
  }
  // Declared before the calls, so it is destroyed after them: members go in reverse order, and the
  // directory outlives both doors.
  DoorDirectory directory;
  std::unique_ptr<PollCall> first;
  std::unique_ptr<PollCall> second;
};

// Each node gets `keys` one straight after the other; then both must show `awaited`.
::testing::AssertionResult BothAtOnce(PollCall& first, PollCall& second, std::string_view keys,
                                      std::string_view awaited) {
  // Both marks are taken before a key is typed, and both keys are typed before an answer is
  // awaited. Waiting for the first node in between would let it finish storing before the second
  // began.
  const std::size_t firstMark = first.BytesSoFar();
  const std::size_t secondMark = second.BytesSoFar();
  first.Door().CallerTypes(keys);
  second.Door().CallerTypes(keys);
  if (auto r = first.Received(firstMark, awaited); !r) return r;
  return second.Received(secondMark, awaited);
}

// The file's records of `size` bytes, in file order.
std::vector<std::string> Records(const std::string& bytes, std::size_t size) {
  std::vector<std::string> records;
  // A tail shorter than `size` is dropped without notice, so the tests check the file's length
  // first. `size` must not be 0, or the loop would not advance.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    records.push_back(bytes.substr(at, size));
  }
  return records;
}

// Which node writes first is not fixed, so stored and expected records are both sorted before they
// are compared.
std::vector<std::string> Sorted(std::vector<std::string> records) {
  std::sort(records.begin(), records.end());
  return records;
}

TEST(PollNodes, TopicsAddedAtOnceOnTwoNodesAreBothStoredWhole) {
  TwoNodes nodes("poll-nodes-add", "ANN ABLE", "BOB BAKER");
  PollCall& ann = *nodes.first;
  PollCall& bob = *nodes.second;
  ASSERT_TRUE(ann.ReachMenu());
  ASSERT_TRUE(bob.ReachMenu());
  const struct {
    PollCall& call;
    std::string topic;
    std::string choice;
  } entries[] = {{ann, "Ann's question", "Ann's answer"}, {bob, "Bob's question", "Bob's answer"}};
  // The nodes are led one after the other to the last question, where nothing is stored yet; just
  // the confirming Y is then typed on both at once.
  for (const auto& e : entries) {
    ASSERT_TRUE(e.call.Send("A", "Add a new topic?"));
    ASSERT_TRUE(e.call.Send("Y", "Enter your topic:"));
    ASSERT_TRUE(e.call.Send(e.topic + "\r", "Choice 1:"));
    ASSERT_TRUE(e.call.Send(e.choice + "\r", "Choice 2:"));
    ASSERT_TRUE(e.call.Send("\r", "Are You Sure?"));
  }
  ASSERT_TRUE(BothAtOnce(ann, bob, "Y", kMenuDrawn));

  const std::string topics = nodes.directory.Read("TOPICS.DAT");
  // Two records of 455 bytes. A record overwritten by the other node would leave 455, and a partly
  // written one some other length.
  ASSERT_EQ(topics.size(), 910u);
  EXPECT_EQ(Sorted(Records(topics, 455)),
            Sorted({TopicBytes("Ann Able", "Ann's question", {"Ann's answer"}),
                    TopicBytes("Bob Baker", "Bob's question", {"Bob's answer"})}));
  // Each node lists both topics.
  for (PollCall* call : {&ann, &bob}) {
    ASSERT_TRUE(call->Send("L", "Press a key..."));
    // The listing order follows the file, so the expected texts are read from it: the topic starts
    // at byte 30 of a record, at 30 and 485 here, and both topics are 14 characters long.
    EXPECT_TRUE(call->Shows(
        {{8, 6, "( 1) " + topics.substr(30, 14)}, {9, 6, "( 2) " + topics.substr(455 + 30, 14)}}));
    ASSERT_TRUE(call->Send(" ", kMenuDrawn));
    EXPECT_TRUE(call->Leave());
  }
}

TEST(PollNodes, VotesCastAtOnceOnTwoNodesAreBothStored) {
  TwoNodes nodes("poll-nodes-vote", "ANN ABLE", "BOB BAKER",
                 TopicBytes("Sam Seed", "Tea or coffee?", {"Tea", "Coffee"}));
  PollCall& ann = *nodes.first;
  PollCall& bob = *nodes.second;
  const struct {
    PollCall& call;
    const char* choice;
  } votes[] = {{ann, "1"}, {bob, "2"}};
  // Each node stops at the confirmation with its choice made, so neither vote is in the file when
  // the two Y keys are typed.
  for (const auto& v : votes) {
    ASSERT_TRUE(v.call.ReachMenu());
    ASSERT_TRUE(v.call.Send("V", "Which Topic?"));
    ASSERT_TRUE(v.call.Send("1\r", "Selection:"));
    ASSERT_TRUE(v.call.Send(v.choice, ", are you sure?"));
  }
  ASSERT_TRUE(BothAtOnce(ann, bob, "Y", "Vote on Another?"));

  const std::string stored = nodes.directory.Read("topic1.dat");
  // Two votes of 31 bytes each.
  ASSERT_EQ(stored.size(), 62u);
  EXPECT_EQ(Sorted(Records(stored, 31)),
            Sorted({VoteBytes("Ann Able", '1'), VoteBytes("Bob Baker", '2')}));

  // Either node's results count both votes.
  ASSERT_TRUE(ann.Send("N", kMenuDrawn));
  ASSERT_TRUE(ann.Send("S", "Which One?"));
  ASSERT_TRUE(ann.Send("1\r", "View Another Topic?"));
  // One vote of two for each choice gives 50 % on both rows. Ann's node thereby counts the vote
  // cast on Bob's.
  EXPECT_TRUE(
      ann.Shows({{6, 1, " 50 %"}, {7, 1, " 50 %"}, {15, 25, "2 Voters Voted on This Topic."}}));
  ASSERT_TRUE(ann.Send("N", kMenuDrawn));
  ASSERT_TRUE(bob.Send("N", kMenuDrawn));
  EXPECT_TRUE(ann.Leave());
  EXPECT_TRUE(bob.Leave());
}

// Both nodes get past the check made on choosing a topic, because no vote is stored yet. The
// refusal must therefore come at the confirmation, from a second look at the votes.
TEST(PollNodes, OneCallerOnTwoNodesVotesOnlyOnce) {
  TwoNodes nodes("poll-nodes-twice", "JANE DOE", "JANE DOE",
                 TopicBytes("Sam Seed", "Tea or coffee?", {"Tea", "Coffee"}));
  PollCall* calls[] = {nodes.first.get(), nodes.second.get()};
  const char digits[] = {'1', '2'};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(calls[i]->ReachMenu());
    ASSERT_TRUE(calls[i]->Send("V", "Which Topic?"));
    ASSERT_TRUE(calls[i]->Send("1\r", "Selection:"));
    ASSERT_TRUE(calls[i]->Send(std::string(1, digits[i]), ", are you sure?"));
  }
  // Both passed the first check; the vote confirmed first is the one stored.
  const std::size_t marks[] = {calls[0]->BytesSoFar(), calls[1]->BytesSoFar()};
  calls[0]->Door().CallerTypes("Y");
  calls[1]->Door().CallerTypes("Y");
  constexpr std::string_view kStored = "Vote on Another?";
  constexpr std::string_view kRefused = "Sorry, you already voted on that one...";
  bool stored[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    PollCall& call = *calls[i];
    // The keys are already typed, so none are given here. Either answer ends the wait, since the
    // node that wins may differ from run to run.
    ASSERT_TRUE(call.SendUntil(
        "",
        [&] {
          const std::string answer = call.BytesSince(marks[i]);
          return answer.find(kStored) != std::string::npos ||
                 answer.find(kRefused) != std::string::npos;
        },
        "the vote stored or refused"));
    stored[i] = call.BytesSince(marks[i]).find(kStored) != std::string::npos;
  }
  // Fails if both nodes stored the vote and also if both were refused.
  ASSERT_NE(stored[0], stored[1]) << "exactly one node stores the vote";
  const int winner = stored[0] ? 0 : 1;
  // The choices differ, so the stored digit shows whose vote it is: '1' if node 0 won, '2' if node
  // 1 did.
  EXPECT_EQ(nodes.directory.Read("topic1.dat"), VoteBytes("Jane Doe", digits[winner]));
  PollCall& refused = *calls[1 - winner];
  EXPECT_TRUE(refused.Shows({{18, 23, std::string(kRefused)}}));

  // After a key the refused node lists the topics again; blank entry leaves for the menu.
  ASSERT_TRUE(refused.Send(" ", "Which Topic?"));
  ASSERT_TRUE(refused.Send("\r", kMenuDrawn));
  ASSERT_TRUE(calls[winner]->Send("N", kMenuDrawn));
  for (PollCall* call : calls) EXPECT_TRUE(call->Leave());
  // Still one record after both nodes have left, so the refused vote was not written later on.
  EXPECT_EQ(nodes.directory.Read("topic1.dat").size(), 31u);
}

}  // namespace
}  // namespace pollwright::testing
