// What the sysop reads on the terminal: `list` with every topic and its state, cut to the
// terminal's width on whole characters; `show` with a bar per choice, the shares rounded as the
// door's results round them, and the voters; callers' control codes shown as glyphs.
#include "app/tools/poll_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/tools/cp437_text.h"
#include "tests/tools/poll_fixture.h"

namespace pollwright {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when every character of `text` has all its bytes (a cut never splits one).
bool WholeUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

TEST(PollListing, ListShowsEveryTopicWithItsState) {
  EXPECT_EQ(ListText(testing::SamplePoll(), 0),
            "#  State   Votes  Creator   Topic\n"
            "1  open        3  Zo\u00eb       Caf\u00e9 <b>\"quoted\", & more</b>\n"
            "2  hidden      0  Spam Bot  Buy now\n"
            "3  closed      0  Sam Seed  It's over\n");
}

TEST(PollListing, ListLinesFitTheTerminalOnWholeCharacters) {
  for (const std::size_t width : {20u, 31u, 40u}) {
    for (const std::string& line : LinesOf(ListText(testing::SamplePoll(), width))) {
      EXPECT_LE(Utf8Length(line), width) << line;
      EXPECT_TRUE(WholeUtf8(line)) << line;
    }
  }
  EXPECT_EQ(LinesOf(ListText(testing::SamplePoll(), 32))[1],
            "1  open        3  Zo\u00eb       Caf\u00e9");
}

TEST(PollListing, ShowDrawsSharesAsBarsAndListsTheVoters) {
  const TopicSummary topic = testing::SamplePoll().topics[0];
  const std::vector<VoteRecord> votes = {{"Ann Able", '1'}, {"Bob Baker", '2'}, {"Cy", '1'}};
  const std::vector<std::string> lines = LinesOf(ShowText(topic, votes, 0));
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Topic 1: Caf\u00e9 <b>\"quoted\", & more</b>");
  EXPECT_EQ(lines[1], "By Zo\u00eb. Open. 3 voters.");
  const std::string full = "\u2588";
  const std::string empty = "\u00b7";
  std::string bar67;
  std::string bar33;
  for (int i = 0; i < 20; ++i) bar67 += i < 13 ? full : empty;
  for (int i = 0; i < 20; ++i) bar33 += i < 7 ? full : empty;
  EXPECT_EQ(lines[3], "  1  Yes, sure  " + bar67 + "      2   67 %");
  EXPECT_EQ(lines[4], "  2  No \"way\"   " + bar33 + "      1   33 %");
  EXPECT_EQ(lines[6], "Voters:");
  EXPECT_EQ(lines[7].substr(0, 12), "  Ann Able  ");
  EXPECT_EQ(lines[8].back(), '2');
}

TEST(PollListing, CallersControlCodesReachTheTerminalAsGlyphs) {
  PollSnapshot poll;
  poll.topics.push_back(testing::Summary(1, "Eve\x1b]0;owned\x07", "\x1b[2JWipe", {"x"}, {}, 0));
  const std::string list = ListText(poll, 0);
  const std::string show = ShowText(poll.topics[0], {{"\x1b[31mRed", '\x1b'}}, 0);
  for (const std::string& text : {list, show}) {
    for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << text;
  }
  EXPECT_NE(list.find("\u2190[2JWipe"), std::string::npos);
}

}  // namespace
}  // namespace pollwright
