// The listing with topics the sysop has hidden, run against a kit session: hidden topics are
// left out and the page is filled with the others under their own numbers; with every topic
// hidden the caller is told there are none and the topic file stays.
#include <gtest/gtest.h>

#include "app/screens/poll_screens.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

TEST(HiddenTopicsTest, TheListingSkipsThemAndCountsOnlyShownLinesToAPage) {
  PollScreenSession s;
  s.WriteNumberedTopics(11);
  s.directory.Write("pollstate.txt", "2 hidden\n5 hidden closed\n");
  s.Type("x");  // nine shown topics fill no page of ten, though eleven are stored
  ASSERT_TRUE(s.Run([](PollApp& app) { ListTopics(app); }));
  EXPECT_EQ(s.CallerText(8, 6, 14), "( 1) Topic 1  ");
  EXPECT_EQ(s.CallerText(9, 6, 14), "( 3) Topic 3  ");
  EXPECT_EQ(s.CallerText(11, 6, 14), "( 6) Topic 6  ");
  EXPECT_EQ(s.CallerText(16, 6, 14), "(11) Topic 11 ");
  EXPECT_EQ(s.Sent().find("Topic 2 "), std::string::npos);
  EXPECT_EQ(s.Sent().find("Topic 5 "), std::string::npos);
  EXPECT_EQ(s.Sent().find("More?(Y/N)"), std::string::npos);
}

TEST(HiddenTopicsTest, WithEveryTopicHiddenThereAreNoTopicsAndTheFileStays) {
  PollScreenSession s;
  s.WriteNumberedTopics(2);
  s.directory.Write("pollstate.txt", "1 hidden\n2 hidden\n");
  s.Type("x");
  ASSERT_TRUE(s.Run([](PollApp& app) { ListTopics(app); }));
  EXPECT_EQ(s.CallerText(12, 31, 19), "No Topics! Add One!");
  EXPECT_EQ(s.FileBytes("TOPICS.DAT").size(), 2u * 455);
}

}  // namespace
}  // namespace pollwright::testing
