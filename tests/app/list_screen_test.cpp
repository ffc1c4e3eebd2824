// The topic listing and the list screen, run against a kit session.
#include <gtest/gtest.h>

#include "app/screens/poll_screens.h"
#include "app/screens/topic_listing.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

// The listing is checked at two levels: TopicLine as exact bytes, and the whole screen through a
// session with topics on disk and keys typed ahead. The two layouts differ in page size and place:
// ListTopics shows ten topics from row 8, the results variant sixteen from row 5. Placement is
// read from the emulated caller's screen, while the raw bytes show what was sent earlier or not at
// all.
const ProgramColours kColours;

// The rule is a leading space for one digit and again from 100 up, so 7 gives "( 7)", 42 gives
// "(42)" and 100 gives "( 100)". Numbers above 99 therefore make the line wider.
TEST(TopicLineTest, NumbersAreTwoWideWithASpaceBeforeOneDigitAndBeforeHundreds) {
  std::string text(65, ' ');
  text.replace(0, 5, "Pizza");
  const struct {
    int number;
    const char* text;
  } cases[] = {{7, " 7"}, {42, "42"}, {99, "99"}, {100, " 100"}, {120, " 120"}, {32767, " 32767"}};
  // One buffer for every line, as the listing uses it: nothing of a longer line stays behind.
  std::string line = "left over from a longer line before";
  for (const auto& c : cases) {
    TopicLine(TopicLineColours(kColours), c.number, text, line);
    EXPECT_EQ(line, kColours.AnsiBlue + "(" + kColours.AnsiBold + kColours.AnsiCyan + c.text +
                        kColours.AnsiBlue + ") " + kColours.AnsiHiGreen + text)
        << c.number;
  }
}

// Topic n stands on row 7 + n, so the third is on row 10. A page that is not full goes straight to
// "Press a key..." without asking for more.
TEST(ListTopicsTest, AFewTopicsThenPressAKey) {
  PollScreenSession s;
  s.WriteNumberedTopics(3);
  s.Type("x");
  ASSERT_TRUE(s.Run([](PollApp& app) { ListTopics(app); }));
  EXPECT_EQ(s.CallerText(8, 6, 14), "( 1) Topic 1  ");
  EXPECT_EQ(s.CallerText(10, 6, 14), "( 3) Topic 3  ");
  EXPECT_EQ(s.CallerText(18, 33, 14), "Press a key...");
  EXPECT_EQ(s.Sent().find("More?(Y/N)"), std::string::npos);
}

TEST(ListTopicsTest, PagesOfTenAskForMore) {
  struct Case {
    const char* name;
    int topics;
    const char* keys;
    int mores;
    bool pressAKey;
    int lastRow;           // a row of the final page
    const char* lastLine;  // its text from column 6
  };
  // Ten topics fill the page, so the question comes although nothing follows; q is ignored without
  // repeating it, Y opens an empty page, and row 8 is blank. Twenty-five topics make pages of 10,
  // 10 and 5, with two questions and the last topic on row 8 + 4 = 12. Answering n returns at
  // once, leaving topic 10 on row 17.
  const Case cases[] = {
      {"exactly ten", 10,
       "qY"
       "x",
       1, true, 8, "             "},
      {"twenty-five", 25,
       "yy"
       "x",
       2, true, 12, "(25) Topic 25"},
      {"n at the first page", 25, "n", 1, false, 17, "(10) Topic 10"},
  };
  for (const Case& c : cases) {
    PollScreenSession s;
    s.WriteNumberedTopics(c.topics);
    s.Type(c.keys);
    // Without a key for "Press a key..." the screen could not return.
    ASSERT_TRUE(s.Run([](PollApp& app) { ListTopics(app); })) << c.name;
    const std::string more = LineAt(18, 35, kColours.AnsiBold + kColours.AnsiBlue + "More?(Y/N)");
    EXPECT_EQ(Occurrences(s.Sent(), more), c.mores) << c.name;
    EXPECT_EQ(s.Sent().find("Press a key...") != std::string::npos, c.pressAKey) << c.name;
    EXPECT_EQ(s.CallerText(c.lastRow, 6, 13), c.lastLine) << c.name;
  }
}

TEST(ListTopicsTest, NoTopicsSaysSoAndLeavesNoFileBehind) {
  PollScreenSession s;
  s.Type("x");
  ASSERT_TRUE(s.Run([](PollApp& app) { ListTopics(app); }));
  EXPECT_NE(s.Sent().find("\x1b[12;31H" + kColours.AnsiBold + kColours.AnsiCyan +
                          "No Topics! Add One!\r\n"),
            std::string::npos);
  // Looking for topics must not create the data file as a side effect.
  EXPECT_FALSE(s.FileExists("TOPICS.DAT"));
}

TEST(TopicListingTest, TheResultsLayoutShowsSixteenFromRowFive) {
  PollScreenSession s;
  s.WriteNumberedTopics(20);
  s.Type("N");
  // Starting from Failed means the later checks cannot pass unless the listing really returned its
  // own outcome.
  TopicListingOutcome outcome{ListingResult::Failed, std::nullopt, 0};
  ASSERT_TRUE(s.Run([&](PollApp& app) { outcome = TopicListing(app, ListingVariant::Results); }));
  EXPECT_EQ(outcome.result, ListingResult::Stopped);
  // The count covers all the topics in the file, not just the sixteen shown before the caller
  // stopped.
  EXPECT_EQ(outcome.topicCount, 20);
  EXPECT_TRUE(outcome.file.has_value());
  EXPECT_EQ(s.CallerText(5, 4, 13), "( 1) Topic 1 ");
  EXPECT_EQ(s.CallerText(20, 4, 13), "(16) Topic 16");
  EXPECT_EQ(s.CallerText(22, 35, 10), "More?(Y/N)");
  EXPECT_EQ(s.Sent().find("Topic 17"), std::string::npos);
}

TEST(TopicListingTest, EmptyResultsLayoutBlanksRowThreeFirst) {
  PollScreenSession s;
  s.Type("x");
  TopicListingOutcome outcome{ListingResult::Failed, std::nullopt, 0};
  ASSERT_TRUE(s.Run([&](PollApp& app) { outcome = TopicListing(app, ListingVariant::Results); }));
  EXPECT_EQ(outcome.result, ListingResult::Empty);
  // Joining the blanked row and the next cursor move into one search string proves their order and
  // that nothing is sent between them.
  EXPECT_NE(s.Sent().find(LineAt(3, 1, std::string(29, ' ')) + "\x1b[12;30H"), std::string::npos);
  EXPECT_EQ(s.CallerText(12, 30, 19), "No Topics! Add One!");
}

}  // namespace
}  // namespace pollwright::testing
