// The results screen, run against a kit session: shares, voter lines and the entries it takes.
#include <gtest/gtest.h>

#include "app/screens/poll_screens.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

// The results screen is driven by typed keys over topic and vote files written beforehand, and
// judged by the shares, voter line and prompts the caller sees. Since a later step may clear the
// display, the first test inspects it from the waiter's callback while the screen is still
// waiting; the others look at the final screen or search the bytes sent.
const ProgramColours kColours;

std::vector<TestTopic> TwoTopics() {
  return {{"Lunch?", {"Pizza", "Soup", "Salad"}}, {"Weekend?", {"Hike", "Read"}}};
}

struct ResultsCase {
  const char* name;
  std::vector<std::pair<std::string, char>> votes;  // on topic 1
  std::vector<std::string> shares;                  // columns 1 to 5 of rows 6 to 8
  std::string voters;                               // row 15 from column 25
};

TEST(ShowResultsTest, SharesAndVotersOfOneTopic) {
  // The vote's digit is the choice number and the share is taken from all votes: two of four for
  // choice 1 gives 50 %. A vote of 'x' adds to the total but to no choice, so the single vote for
  // choice 1 is half of two. A full share fills the field as " 100 ", without a percent sign.
  const ResultsCase cases[] = {
      {"two one one",
       {{"A", '2'}, {"B", '1'}, {"C", '1'}, {"D", '3'}},
       {" 50 %", " 25 %", " 25 %"},
       "4 Voters Voted on This Topic."},
      {"a single vote", {{"A", '3'}}, {" 0 % ", " 0 % ", " 100 "}, "1 Voter Voted on This Topic. "},
      {"a vote for no choice counts as a voter",
       {{"A", '1'}, {"B", 'x'}},
       {" 50 %", " 0 % ", " 0 % "},
       "2 Voters Voted on This Topic."},
      {"no votes yet", {}, {" 0 % ", " 0 % ", " 0 % "}, std::string(29, ' ')},
  };
  for (const ResultsCase& c : cases) {
    PollScreenSession s;
    s.WriteTopics(TwoTopics());
    s.WriteVotes(1, c.votes);
    s.Type("1\r");
    // The screen stays at "View Another Topic?" until the last key.
    s.fakes.waiter.onWait = [&] {
      // Both conditions are needed: the prompt has been sent and no typed key is left, so the
      // screen is complete. The "n" then lets it return. If the prompt never came, no "n" would be
      // typed and the assertion on Run would fail, so the checks cannot be skipped unnoticed.
      if (s.Sent().find("View Another Topic?") != std::string::npos &&
          s.fakes.line.incoming.empty()) {
        for (std::size_t k = 0; k < c.shares.size(); ++k) {
          EXPECT_EQ(s.CallerText(6 + static_cast<int>(k), 1, 5), c.shares[k])
              << c.name << " choice " << k + 1;
        }
        EXPECT_EQ(s.CallerText(15, 25, 29), c.voters) << c.name;
        EXPECT_EQ(s.CallerText(3, 5, 6), "Lunch?") << c.name;
        EXPECT_EQ(s.CallerText(8, 8, 10), "( 3) Salad") << c.name;
        s.Type("n");
      }
    };
    ASSERT_TRUE(s.Run([](PollApp& app) { ShowResults(app); })) << c.name;
  }
}

// Topic 2 is viewed first with two votes, then topic 1, which has none. Counts carried over would
// show as a share or a voter line on the final screen.
TEST(ShowResultsTest, AnotherTopicStartsItsCountsAtZero) {
  PollScreenSession s;
  s.WriteTopics(TwoTopics());
  s.WriteVotes(2, {{"A", '1'}, {"B", '2'}});
  s.Type(
      "2\r"
      "y"
      "1\r"
      "n");
  ASSERT_TRUE(s.Run([](PollApp& app) { ShowResults(app); }));
  EXPECT_EQ(s.CallerText(6, 1, 5), " 0 % ");
  EXPECT_EQ(s.CallerText(15, 25, 10), std::string(10, ' '));
  // The search for the earlier voter line proves that the first view did count two votes, so the
  // later zeros mean something.
  EXPECT_NE(s.Sent().find(LineAt(15, 25,
                                 kColours.AnsiBold + kColours.AnsiMagenta + "2" +
                                     kColours.AnsiHiGreen + " Voters Voted on This Topic.")),
            std::string::npos);
}

TEST(ShowResultsTest, EntriesAboveTheTopicsAreInvalidAndZeroShowsNothing) {
  PollScreenSession s;
  s.WriteTopics(TwoTopics());
  // 3 is invalid (a key clears the message), 0 shows nothing; two other keys repeat the
  // prompt on the rows below; N returns.
  s.Type(
      "3\r"
      "k"
      "0\r"
      "ab"
      "N");
  ASSERT_TRUE(s.Run([](PollApp& app) { ShowResults(app); }));
  const std::string& sent = s.Sent();
  std::string rubOut;
  // The message is rubbed out with fifteen backspace, space, backspace groups starting from column
  // 40.
  for (int i = 0; i < 15; ++i) rubOut += "\b \b";
  EXPECT_NE(
      sent.find(LineAt(22, 32, kColours.AnsiHiGreen + "Invalid Entry") + "\x1b[22;40H" + rubOut),
      std::string::npos);
  // The question comes once for 3 and again for 0; the other keys repeat only "View Another
  // Topic?", first on row 20, then at column 1 of rows 21 and 22.
  EXPECT_EQ(Occurrences(sent, "Which One?"), 2);
  EXPECT_EQ(s.CallerView().FindRow("Lunch?"), 0) << s.CallerView().Dump();
  EXPECT_EQ(s.CallerText(20, 30, 19), "View Another Topic?");
  EXPECT_EQ(s.CallerText(21, 1, 19), "View Another Topic?");
  EXPECT_EQ(s.CallerText(22, 1, 19), "View Another Topic?");
}

TEST(ShowResultsTest, HeadingAndListingOverTheWholeScreen) {
  PollScreenSession s;
  s.WriteNumberedTopics(20);
  // N stops the listing after sixteen topics, yet a topic can still be asked for. Enter alone then
  // returns at once, unlike 0, which leads on to "View Another Topic?".
  s.Type(
      "N"
      "\r");
  ASSERT_TRUE(s.Run([](PollApp& app) { ShowResults(app); }));
  EXPECT_EQ(s.CallerText(1, 20, 40), "Graphical Analysis of a Particular Topic");
  EXPECT_EQ(s.CallerText(3, 1, 21), "Choose Topic to View:");
  EXPECT_EQ(s.CallerText(20, 4, 13), "(16) Topic 16");
  EXPECT_NE(s.Sent().find("\x1b[22;33H" + kColours.AnsiHiGreen + "Which One?"), std::string::npos);
  EXPECT_EQ(s.Sent().find("Topic 17"), std::string::npos);
}

TEST(ShowResultsTest, NoTopicsReturnsAfterTheNotice) {
  PollScreenSession s;
  s.Type("x");
  ASSERT_TRUE(s.Run([](PollApp& app) { ShowResults(app); }));
  EXPECT_EQ(s.CallerText(12, 30, 19), "No Topics! Add One!");
  // The heading on row 3 must be gone, because the empty listing blanks that row before its
  // notice.
  EXPECT_EQ(s.CallerText(3, 1, 21), std::string(21, ' '));
}

}  // namespace
}  // namespace pollwright::testing
