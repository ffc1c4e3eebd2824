// The text of the topic states and the closing times: lines read into states, damaged lines
// named with their numbers while the others still count, the text written back without
// letting an unread line start to count, and closing times compared with the clock.
#include "app/store/topic_states.h"

#include <gtest/gtest.h>

#include <string>

#include "app/store/local_minute.h"

namespace pollwright {
namespace {

TEST(LocalMinute, ReadsOnlyRealTimesInTheOneShape) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"2027-01-05 18:00", true},   {"2028-02-29 00:00", true},
      {"2027-12-31 23:59", true},   {"2027-02-29 12:00", false},
      {"2100-02-29 12:00", false},  {"2027-04-31 12:00", false},
      {"2027-13-01 12:00", false},  {"2027-00-10 12:00", false},
      {"2027-01-05 24:00", false},  {"2027-01-05 18:60", false},
      {"2027-1-5 18:00", false},    {"2027-01-05T18:00", false},
      {"2027-01-05 18:00 ", false}, {"", false},
      {"2027-01-05 1a:00", false},
  };
  for (const auto& c : cases) {
    const std::optional<LocalMinute> read = ParseLocalMinute(c.text);
    EXPECT_EQ(read.has_value(), c.valid) << c.text;
    if (read) {
      EXPECT_EQ(FormatLocalMinute(*read), c.text);
    }
  }
}

TEST(TopicStates, ReadsEachKindOfLineAndSkipsNotes) {
  const TopicStates states = ParseTopicStates(
      "# a note\r\n"
      "\n"
      "3 hidden\r\n"
      "  4   closed\n"
      "5 closes 2027-01-05 18:00\n"
      "6 closed hidden\n"
      "7 hidden closes 2027-01-05 18:00");
  EXPECT_TRUE(states.damaged.empty());
  ASSERT_EQ(states.topics.size(), 5u);
  EXPECT_TRUE(states.Of(3).hidden);
  EXPECT_FALSE(states.Of(3).closed);
  EXPECT_TRUE(states.Of(4).closed);
  EXPECT_EQ(states.Of(5).closesAt, (LocalMinute{2027, 1, 5, 18, 0}));
  EXPECT_TRUE(states.Of(6).hidden && states.Of(6).closed);
  EXPECT_TRUE(states.Of(7).hidden && states.Of(7).closesAt);
  EXPECT_TRUE(states.Of(8).IsPlain());
}

TEST(TopicStates, NamesEachDamagedLineAndStillUsesTheOthers) {
  const TopicStates states = ParseTopicStates(
      "1 hidden\n"
      "two hidden\n"
      "0 closed\n"
      "3 hiden\n"
      "4\n"
      "5 closes tomorrow\n"
      "6 closed closes 2027-01-05 18:00\n"
      "1 closed\n"
      "7 closed\n"
      "99999 hidden\n");
  ASSERT_EQ(states.damaged.size(), 8u);
  const int expectedLines[] = {2, 3, 4, 5, 6, 7, 8, 10};
  for (std::size_t i = 0; i < states.damaged.size(); ++i) {
    EXPECT_EQ(states.damaged[i].lineNumber, expectedLines[i]) << states.damaged[i].text;
    EXPECT_FALSE(states.damaged[i].problem.empty());
  }
  EXPECT_NE(states.damaged[2].problem.find("hiden"), std::string::npos);
  // The first line for topic 1 counts, the second does not.
  EXPECT_TRUE(states.Of(1).hidden);
  EXPECT_FALSE(states.Of(1).closed);
  EXPECT_TRUE(states.Of(7).closed);
  EXPECT_EQ(states.topics.size(), 2u);
}

TEST(TopicStates, WrittenTextReadsBackAndUnreadLinesNeverStartToCount) {
  TopicStates states = ParseTopicStates("2 hidden\n2 closed\n");
  states.Set(5, TopicState{false, false, LocalMinute{2027, 3, 1, 9, 30}});
  states.Set(2, TopicState{});  // unhidden: its line goes
  const TopicStates again = ParseTopicStates(FormatTopicStates(states));
  EXPECT_TRUE(again.damaged.empty());
  EXPECT_EQ(again.topics.size(), 1u);
  EXPECT_EQ(again.Of(5).closesAt, (LocalMinute{2027, 3, 1, 9, 30}));
  // "2 closed" was a second line for topic 2 and had no effect; it must not close topic 2 now.
  EXPECT_FALSE(again.Of(2).closed);
  EXPECT_NE(FormatTopicStates(states).find("2 closed"), std::string::npos);
}

TEST(TopicStates, AClosingTimeClosesFromItsMinuteOn) {
  TopicStates states;
  states.Set(1, TopicState{false, false, LocalMinute{2027, 1, 5, 18, 0}});
  states.Set(2, TopicState{true, false, std::nullopt});
  states.Set(3, TopicState{false, true, std::nullopt});
  const LocalMinute before{2027, 1, 5, 17, 59};
  const LocalMinute at{2027, 1, 5, 18, 0};
  const LocalMinute yearLater{2028, 1, 1, 0, 0};
  EXPECT_FALSE(states.RefusesVotes(1, before));
  EXPECT_TRUE(states.RefusesVotes(1, at));
  EXPECT_TRUE(states.RefusesVotes(1, yearLater));
  EXPECT_TRUE(states.RefusesVotes(2, before));  // hidden takes no vote either
  EXPECT_TRUE(states.RefusesVotes(3, before));
  EXPECT_FALSE(states.RefusesVotes(4, yearLater));
}

}  // namespace
}  // namespace pollwright
