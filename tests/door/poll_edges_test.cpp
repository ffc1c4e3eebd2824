// The poll screens' edges end to end: entries asked again or taken as a way back, a second
// vote refused, abandoned topics, no topics, pages of the listing and invalid result entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

const std::string kMenu(kMenuDrawn);
// The end of a two-character input field as it travels: its spaces, then the cursor back.
const std::string kFieldDrawn = "  \x1b[2D";

// One key stroke sequence and what the caller must then be shown.
struct Step {
  std::string keys;
  std::string awaited;
};

::testing::AssertionResult RunSteps(PollCall& call, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (auto r = call.Send(step.keys, step.awaited); !r)
      return r << "after \"" << step.keys << "\"";
  }
  return ::testing::AssertionSuccess();
}

TEST(PollEdges, TopicPromptAsksAgainReturnsOrChoosesByTheEntry) {
  PollVisit visit("poll-topic-prompt", NumberedTopics(7));
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(call.Send("V", "Which Topic?"));

  // Entries that name no topic: the prompt and an empty blue field are drawn again.
  for (const char* entry : {"0", "-1", "x", "8", "99"}) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(call.Send(std::string(entry) + "\r", kFieldDrawn));
    EXPECT_TRUE(call.Shows({{18, 33, "Which Topic?  "}, {8, 6, "( 1) Topic number 1"}}));
    EXPECT_EQ(call.Screen().CursorRow(), 18);
    EXPECT_EQ(call.Screen().CursorColumn(), 45);
    EXPECT_EQ(call.Screen().At(18, 45).background, 4) << "blue field";
  }
  // Blank entries go back to the menu.
  for (const char* entry : {"", " ", "  "}) {
    SCOPED_TRACE(std::string("\"") + entry + "\"");
    ASSERT_TRUE(call.Send(std::string(entry) + "\r", kMenuDrawn));
    EXPECT_EQ(call.Screen().FindRow("Which Topic?"), 0) << call.Screen().Dump();
    ASSERT_TRUE(call.Send("v", "Which Topic?"));
  }
  // A leading zero still names topic 7.
  ASSERT_TRUE(call.Send("07\r", "Selection:"));
  EXPECT_TRUE(call.Shows({{8, 9, "Topic number 7"}, {11, 9, "(1) Alpha"}, {13, 9, "(3) Gamma"}}));

  // Keys that name no choice in use are ignored: each only draws the prompt again.
  const std::size_t mark = call.BytesSoFar();
  ASSERT_TRUE(call.Send("4560x\r2", ", are you sure?"));
  const std::string answer = call.BytesSince(mark);
  EXPECT_EQ(answer.find(", are you sure?"), answer.find("#2, are you sure?") + 2) << answer;
  EXPECT_EQ(call.TimesSent(", are you sure?"), 1u);
  EXPECT_TRUE(call.Shows({{18, 31, "#2, are you sure?"}}));

  // N stores nothing and starts over with the listing; the chosen topic's vote file is there.
  ASSERT_TRUE(call.Send("n", "Which Topic?"));
  EXPECT_TRUE(call.Shows({{8, 6, "( 1) Topic number 1"}, {14, 6, "( 7) Topic number 7"}}));
  EXPECT_TRUE(visit.directory.Exists("topic7.dat"));
  EXPECT_EQ(visit.directory.Read("topic7.dat"), "");
  ASSERT_TRUE(call.Send("\r", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
  EXPECT_EQ(visit.directory.Read("topic7.dat"), "");
}

TEST(PollEdges, CallerWhoVotedOnAnEarlierCallIsRefused) {
  PollVisit visit("poll-voted-before", NumberedTopics(3));
  ASSERT_TRUE(visit.call.ReachMenu());
  ASSERT_TRUE(RunSteps(visit.call, {{"V", "Which Topic?"},
                                    {"3\r", "Selection:"},
                                    {"1", ", are you sure?"},
                                    {"y", "Vote on Another?"},
                                    {"y", "Which Topic?"},
                                    {"\r", kMenu}}));
  ASSERT_TRUE(visit.call.Leave());
  const std::string votes = visit.directory.Read("topic3.dat");
  ASSERT_EQ(votes, VoteBytes("Jane Doe", '1'));

  PollCall again(visit.directory, "jane doe");
  ASSERT_TRUE(again.ReachMenu());
  ASSERT_TRUE(again.Send("V", "Which Topic?"));
  const std::size_t mark = again.BytesSoFar();
  ASSERT_TRUE(again.Send("3\r", "Sorry, you already voted on that one..."));
  EXPECT_TRUE(again.Shows({{18, 23, "Sorry, you already voted on that one..."}}));
  EXPECT_EQ(again.BytesSince(mark).find("Selection:"), std::string::npos) << "no choices shown";
  // A key leads back to the listing from topic 1.
  ASSERT_TRUE(again.Send(" ", "Which Topic?"));
  EXPECT_TRUE(again.Shows({{8, 6, "( 1) Topic number 1"}, {18, 23, "          Which Topic?"}}));
  ASSERT_TRUE(again.Send("\r", kMenuDrawn));
  EXPECT_TRUE(again.Leave());
  EXPECT_EQ(visit.directory.Read("topic3.dat"), votes);
}

TEST(PollEdges, AbandonedTopicWritesNothingAndAConfirmedOneIsStored) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"N at Add a new topic?", {{"a", "Add a new topic?"}, {"n", kMenu}}},
      {"topic of spaces only",
       {{"a", "Add a new topic?"}, {"y", "Enter your topic:"}, {"   \r", kMenu}}},
      {"empty first choice",
       {{"a", "Add a new topic?"},
        {"y", "Enter your topic:"},
        {"A topic\r", "Choice 1:"},
        {"  \r", kMenu}}},
      {"N at Are You Sure?",
       {{"a", "Add a new topic?"},
        {"y", "Enter your topic:"},
        {"A topic\r", "Choice 1:"},
        {"One\r", "Choice 2:"},
        {"\r", "Are You Sure?"},
        {"n", kMenu}}},
  };
  PollVisit visit("poll-abandon");
  ASSERT_TRUE(visit.call.ReachMenu());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunSteps(visit.call, c.steps));
    EXPECT_FALSE(visit.directory.Exists("TOPICS.DAT"));
  }
  // Confirmed with a lower-case y, the same entries are stored, with nothing of the
  // abandoned ones.
  ASSERT_TRUE(RunSteps(visit.call, {{"a", "Add a new topic?"},
                                    {"y", "Enter your topic:"},
                                    {"A topic\r", "Choice 1:"},
                                    {"One\r", "Choice 2:"},
                                    {"\r", "Are You Sure?"},
                                    {"y", kMenu}}));
  EXPECT_EQ(visit.directory.Read("TOPICS.DAT"), TopicBytes("Jane Doe", "A topic", {"One"}));
  EXPECT_TRUE(visit.call.Leave());
}

TEST(PollEdges, NoTopicsIsSaidAndLeavesNoTopicFile) {
  const struct {
    const char* key;
    int row;
    int column;
  } cases[] = {{"L", 12, 31}, {"v", 12, 31}, {"S", 12, 30}};
  PollVisit visit("poll-no-topics");
  ASSERT_TRUE(visit.call.ReachMenu());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(visit.call.Send(c.key, "No Topics! Add One!"));
    EXPECT_TRUE(visit.call.Shows({{c.row, c.column, "No Topics! Add One!"}}));
    EXPECT_EQ(visit.call.Screen().FindRow("Choose Topic to View:"), 0) << "row 3 blanked";
    EXPECT_FALSE(visit.directory.Exists("TOPICS.DAT"));
    ASSERT_TRUE(visit.call.Send(" ", kMenuDrawn));
  }
  EXPECT_TRUE(visit.call.Leave());
}

TEST(PollEdges, ElevenTopicsArePagedAtMore) {
  PollVisit visit("poll-more", NumberedTopics(11));
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  const std::vector<Shown> firstPage = {
      {8, 6, "( 1) Topic number 1"}, {17, 6, "(10) Topic number 10"}, {18, 35, "More?(Y/N)"}};

  // Y shows the last topic on a page of its own, then the key prompt.
  ASSERT_TRUE(call.Send("L", "More?(Y/N)"));
  EXPECT_TRUE(call.Shows(firstPage));
  ASSERT_TRUE(call.Send("q1\ry", "Press a key..."));
  EXPECT_EQ(call.TimesSent("More?(Y/N)"), 1u) << "other keys at More? do nothing";
  EXPECT_TRUE(call.Shows({{8, 6, "(11) Topic number 11"}, {9, 6, std::string(20, ' ')}}));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));

  // N at the listing's More? goes back to the menu without a key wait.
  ASSERT_TRUE(call.Send("L", "More?(Y/N)"));
  const std::size_t mark = call.BytesSoFar();
  ASSERT_TRUE(call.Send("N", kMenuDrawn));
  EXPECT_EQ(call.BytesSince(mark).find("Press a key..."), std::string::npos);

  // N at the voting listing's More? goes on to the topic prompt; topic 11 can be chosen.
  ASSERT_TRUE(call.Send("V", "More?(Y/N)"));
  EXPECT_TRUE(call.Shows(firstPage));
  ASSERT_TRUE(call.Send("n", "Which Topic?"));
  ASSERT_TRUE(call.Send("11\r", "Selection:"));
  EXPECT_TRUE(call.Shows({{8, 9, "Topic number 11"}}));
  ASSERT_TRUE(call.Send("1", ", are you sure?"));
  ASSERT_TRUE(call.Send("N", "More?(Y/N)"));
  ASSERT_TRUE(call.Send("N", "Which Topic?"));
  ASSERT_TRUE(call.Send("\r", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
  EXPECT_EQ(visit.directory.Read("topic11.dat"), "");
}

TEST(PollEdges, ResultsRefuseAnEntryAboveTheTopicsAndShowNothingForZero) {
  PollVisit visit("poll-results-entries", NumberedTopics(2));
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(call.Send("S", "Which One?"));
  ASSERT_TRUE(call.Send("9\r", "Invalid Entry"));
  EXPECT_TRUE(call.Shows({{22, 32, "Invalid Entry"}}));
  // A key erases the notice and draws the prompt again.
  ASSERT_TRUE(call.Send(" ", kFieldDrawn));
  EXPECT_TRUE(call.Shows({{22, 25, "        Which One?  "}}));

  // Entry 0: the screen below the heading is blanked and only the next question is shown.
  ASSERT_TRUE(call.Send("0\r", "View Another Topic?"));
  for (int row = 2; row <= 19; ++row) {
    EXPECT_TRUE(call.Shows({{row, 1, std::string(78, ' ')}})) << row;
  }
  EXPECT_TRUE(call.Shows({{20, 30, "View Another Topic?"}}));
  EXPECT_FALSE(visit.directory.Exists("topic0.dat"));
  // Another key prints the question again on the next row; lower-case y starts over.
  ASSERT_TRUE(call.Send("x", "View Another Topic?"));
  EXPECT_TRUE(call.Shows({{21, 1, "View Another Topic?"}}));
  ASSERT_TRUE(call.Send("y", "Which One?"));
  EXPECT_TRUE(call.Shows({{5, 4, "( 1) Topic number 1"}, {6, 4, "( 2) Topic number 2"}}));

  // A topic nobody voted on: its vote file is made, no voter line is shown.
  ASSERT_TRUE(call.Send("2\r", "View Another Topic?"));
  EXPECT_TRUE(call.Shows({{3, 5, "Topic number 2"}, {15, 25, std::string(30, ' ')}}));
  EXPECT_EQ(visit.directory.Read("topic2.dat"), "");
  ASSERT_TRUE(call.Send("n", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
}

}  // namespace
}  // namespace pollwright::testing
