// Voting, run against a kit session: the vote stored, the refusals and the entries asked again.
#include <gtest/gtest.h>

#include "app/screens/poll_screens.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

const ProgramColours kColours;

std::string Vote(std::string_view name, char digit) {
  return VoteRecord{std::string(name), digit}.Encode();
}

std::vector<TestTopic> FiveTopics() {
  std::vector<TestTopic> topics;
  for (int n = 1; n <= 5; ++n)
    topics.push_back({"Topic " + std::to_string(n), {"Red", "Green", "Blue"}});
  return topics;
}

TEST(VoteOnTopicTest, StoresOneVoteForTheChosenDigit) {
  PollScreenSession s;
  s.WriteTopics(FiveTopics());
  // Topic 5; keys out of range at "Selection:"; 2; yes; no more.
  s.Type(
      "5\r"
      "40x\r"
      "2"
      "y"
      "n");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  EXPECT_EQ(s.FileBytes("topic5.dat"), Vote("Jane Doe", '2'));

  const std::string& sent = s.Sent();
  EXPECT_NE(sent.find(LineAt(12, 9,
                             kColours.AnsiBlue + "(" + kColours.AnsiBold + kColours.AnsiCyan + "2" +
                                 kColours.AnsiBlue + ") " + kColours.AnsiBold + kColours.AnsiCyan +
                                 Padded("Green", 60))),
            std::string::npos);
  std::string rubOutTen;
  for (int i = 0; i < 10; ++i) rubOutTen += "\b \b";
  EXPECT_NE(sent.find(rubOutTen + LineAt(18, 31, kColours.AnsiHiGreen + "#2, are you sure?")),
            std::string::npos);
  // "Selection:" was asked once per key read: 4, 0, x, CR and 2.
  EXPECT_EQ(Occurrences(sent, LineAt(18, 34, kColours.AnsiHiGreen + "Selection:")), 5);
  EXPECT_EQ(s.CallerText(18, 30, 18), "  Vote on Another?");
}

TEST(VoteOnTopicTest, ACallerWhoVotedBeforeIsRefusedAndSeesTheListingAgain) {
  PollScreenSession s;
  s.WriteTopics(FiveTopics());
  s.WriteVotes(3, {{"Someone", '1'}, {"Jane Doe", '3'}});
  s.Type(
      "3\r"
      "k"
      "\r");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  const std::string& sent = s.Sent();
  const std::size_t refused = sent.find(LineAt(
      18, 23, kColours.AnsiBold + kColours.AnsiCyan + "Sorry, you already voted on that one..."));
  ASSERT_NE(refused, std::string::npos);
  EXPECT_NE(sent.find("Topic 1", refused), std::string::npos);  // listed again from topic 1
  EXPECT_EQ(s.FileBytes("topic3.dat"), Vote("Someone", '1') + Vote("Jane Doe", '3'));
}

TEST(VoteOnTopicTest, EntriesThatNameNoTopicAreAskedAgain) {
  PollScreenSession s;
  std::vector<TestTopic> topics = FiveTopics();
  topics.push_back({"Topic 6", {"A"}});
  topics.push_back({"Topic 7", {"A"}});
  s.WriteTopics(topics);
  // 0, -1, a letter and 9 are asked again; 07 is topic 7; declined; then a blank entry.
  s.Type(
      "0\r"
      "-1\r"
      "A\r"
      "9\r"
      "07\r"
      "1"
      "N"
      " \r");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  // Five entries, then the blank one after starting over.
  EXPECT_EQ(Occurrences(s.Sent(), "\x1b[18;33H" + kColours.AnsiHiGreen + "Which Topic?"), 6);
  EXPECT_NE(s.Sent().find("#1, are you sure?"), std::string::npos);
  // Choosing the topic created its vote file; declining left it empty.
  EXPECT_TRUE(s.FileExists("topic7.dat"));
  EXPECT_EQ(s.FileBytes("topic7.dat"), "");
}

TEST(VoteOnTopicTest, NAtMoreStillTakesAnyTopicNumber) {
  PollScreenSession s;
  s.WriteNumberedTopics(12);
  s.Type(
      "n"
      "11\r"
      "1"
      "y"
      "N");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  EXPECT_EQ(s.Sent().find("11" + kColours.AnsiBlue + ") "), std::string::npos);  // never listed
  EXPECT_EQ(s.FileBytes("topic11.dat"), Vote("Jane Doe", '1'));
}

TEST(VoteOnTopicTest, AVoteFromAnotherNodeWhileConfirmingIsNotDoubled) {
  PollScreenSession s;
  s.WriteTopics(FiveTopics());
  s.Type(
      "2\r"
      "1");
  // While the door waits at ", are you sure?", the same caller's vote lands from another node.
  bool otherNodeVoted = false;
  s.fakes.waiter.onWait = [&] {
    if (otherNodeVoted || s.Sent().find(", are you sure?") == std::string::npos) return;
    s.WriteVotes(2, {{"Jane Doe", '3'}});
    otherNodeVoted = true;
    s.Type(
        "y"
        "k"
        "\r");
  };
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  EXPECT_TRUE(otherNodeVoted);
  EXPECT_EQ(s.FileBytes("topic2.dat"), Vote("Jane Doe", '3'));
  EXPECT_NE(s.Sent().find("Sorry, you already voted on that one..."), std::string::npos);
}

TEST(VoteOnTopicTest, ATopicWithNoChoiceInUseGoesBackToTheListing) {
  PollScreenSession s;
  s.WriteTopics({{"Damaged", {}}, {"Fine", {"A"}}});
  // Any selection key would be refused for ever; the screen starts over instead.
  s.Type(
      "1\r"
      "\r");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  EXPECT_EQ(s.Sent().find("Selection:"), std::string::npos);
  EXPECT_EQ(Occurrences(s.Sent(), "Which Topic?"), 2);
  EXPECT_EQ(s.FileBytes("topic1.dat"), "");
}

TEST(VoteOnTopicTest, NoTopicsReturnsAfterTheNotice) {
  PollScreenSession s;
  s.Type("x");
  ASSERT_TRUE(s.Run([](PollApp& app) { VoteOnTopic(app); }));
  EXPECT_EQ(s.CallerText(12, 31, 19), "No Topics! Add One!");
  EXPECT_FALSE(s.FileExists("TOPICS.DAT"));
}

}  // namespace
}  // namespace pollwright::testing
