// The poll end to end as one caller uses it: title screens, the menu, adding a topic, the
// listing, a vote and the results, checked on the caller's screen and in the data files.
#include <gtest/gtest.h>

#include <string>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

// The text is 35 characters, so it fits the 65-byte topic field of the record and leaves 30 spaces
// of padding there.
const std::string kTopic = "Should the BBS stay open all night?";

TEST(PollRoundTrip, AddListVoteAndResultsAsOneCaller) {
  DoorDirectory directory("poll-round-trip");
  PreparePollDirectory(directory);
  // The name goes in as capitals; the screens and both data files below are expected to hold it as
  // "Jane Doe".
  PollCall call(directory, "JANE DOE");

  // Title screens: any key passes each; the second carries the sysop's two lines.
  ASSERT_TRUE(call.Door().WaitForCaller("FIRST TITLE SCREEN")) << call.Door().Errors();
  ASSERT_TRUE(call.Send("x", "SECOND TITLE SCREEN"));
  // The screen title can arrive before the rest of the screen, so this polls the cells themselves
  // until the 8 characters from row 13, column 32 read as expected.
  ASSERT_TRUE(call.Door().WaitFor([&] { return call.TextAt(13, 32, 8) == "Welcome!"; }))
      << call.Screen().Dump();
  EXPECT_TRUE(call.Shows({{11, 34, "John Sysop"}}));
  ASSERT_TRUE(call.Send("\r", kMenuDrawn));
  EXPECT_TRUE(call.Shows({{7, 30, "(A)dd A Topic"},
                          {9, 30, "(V)ote On A Topic"},
                          {11, 30, "(S)ee Graph Of Votes"},
                          {13, 30, "(I)nfo About This Program"},
                          {15, 30, "(L)ist Current Topics"},
                          {17, 30, "(R)eturn To BBS..."}}));
  // The label starts at column 30, so the parenthesis is at column 30 and the key letter at 31,
  // each with its own colour.
  EXPECT_TRUE(IsBright(call.Screen().At(7, 30), 4)) << "bright blue parenthesis";
  EXPECT_TRUE(IsBright(call.Screen().At(7, 31), 6)) << "bright cyan key";

  // Adding: three choices, Enter on an empty fourth, Y at the confirmation.
  ASSERT_TRUE(call.Send("A", "Add a new topic?"));
  EXPECT_TRUE(call.Shows({{12, 32, "Add a new topic?"}}));
  ASSERT_TRUE(call.Send("Y", "Enter your topic:"));
  EXPECT_TRUE(call.Shows({{8, 32, "Enter your topic:"}, {10, 8, ":"}}));
  // Text fields end with Enter, while the yes/no questions take a single key with no "\r".
  ASSERT_TRUE(call.Send(kTopic + "\r", "Choice 1:"));
  EXPECT_TRUE(call.Shows({{7, 31, "Enter Selections:"}, {8, 6, "Choice 1:"}}));
  ASSERT_TRUE(call.Send("Yes\r", "Choice 2:"));
  ASSERT_TRUE(call.Send("No\r", "Choice 3:"));
  ASSERT_TRUE(call.Send("Not sure\r", "Choice 4:"));
  EXPECT_TRUE(call.Shows({{10, 6, "Choice 2:No"}, {14, 6, "Choice 4:"}}));
  ASSERT_TRUE(call.Send("\r", "Are You Sure?"));
  // Row 15 would hold a fourth choice; 20 spaces there show that the empty entry was not kept as
  // one.
  EXPECT_TRUE(call.Shows({{18, 33, "Are You Sure?"},
                          {8, 9, kTopic},
                          {9, 40, "- Jane Doe"},
                          {12, 9, "( 1) Yes"},
                          {13, 9, "( 2) No"},
                          {14, 9, "( 3) Not sure"},
                          {15, 9, std::string(20, ' ')}}));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));

  // One record is 30 bytes of name, 65 of topic and six choice fields of 60: 30 + 65 + 360 = 455.
  // Three choices are used, so the other three are 180 spaces. No separator or line end follows.
  const std::string topicRecord = Padded("Jane Doe", 30) + Padded(kTopic, 65) + Padded("Yes", 60) +
                                  Padded("No", 60) + Padded("Not sure", 60) + std::string(180, ' ');
  ASSERT_EQ(topicRecord.size(), 455u);
  EXPECT_EQ(directory.Read("TOPICS.DAT"), topicRecord);

  // Listing: the topic at row 8 from column 6, then the key prompt.
  ASSERT_TRUE(call.Send("L", "Press a key..."));
  EXPECT_TRUE(call.Shows({{8, 6, "( 1) " + kTopic}, {9, 6, "    "}, {18, 33, "Press a key..."}}));
  // "( 1) " starts at column 6, which puts the digit at column 8 and the first letter of the topic
  // at column 11.
  EXPECT_TRUE(IsBright(call.Screen().At(8, 8), 6)) << "bright cyan number";
  EXPECT_TRUE(IsBright(call.Screen().At(8, 11), 2)) << "bright green topic";
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));

  // Voting for choice 2.
  ASSERT_TRUE(call.Send("V", "Which Topic?"));
  EXPECT_TRUE(call.Shows({{8, 6, "( 1) " + kTopic}, {18, 33, "Which Topic?"}}));
  ASSERT_TRUE(call.Send("1\r", "Selection:"));
  EXPECT_TRUE(call.Shows({{8, 9, kTopic},
                          {9, 40, "- Jane Doe"},
                          {11, 9, "(1) Yes"},
                          {12, 9, "(2) No"},
                          {13, 9, "(3) Not sure"},
                          {18, 34, "Selection:"}}));
  // The vote file is already there once the topic is opened, before any choice is made.
  EXPECT_TRUE(directory.Exists("topic1.dat"));
  ASSERT_TRUE(call.Send("2", ", are you sure?"));
  EXPECT_TRUE(call.Shows({{18, 31, "#2, are you sure?"}}));
  ASSERT_TRUE(call.Send("Y", "Vote on Another?"));
  // The confirmation filled columns 31 to 47. The new prompt is 16 characters, so its two leading
  // spaces make it span 30 to 47 and wipe the "#" at column 31.
  EXPECT_TRUE(call.Shows({{18, 30, "  Vote on Another?"}})) << "the confirmation is covered";
  // A vote is 31 bytes: the padded name, then the choice as a digit character.
  const std::string voteRecord = Padded("Jane Doe", 30) + "2";
  EXPECT_EQ(directory.Read("topic1.dat"), voteRecord);
  ASSERT_TRUE(call.Send("N", kMenuDrawn));

  // Results: the one vote is all of choice 2's.
  ASSERT_TRUE(call.Send("S", "Which One?"));
  EXPECT_TRUE(call.Shows({{1, 20, "Graphical Analysis of a Particular Topic"},
                          {3, 1, "Choose Topic to View:"},
                          {5, 4, "( 1) " + kTopic},
                          {22, 33, "Which One?"}}));
  ASSERT_TRUE(call.Send("1\r", "View Another Topic?"));
  // Both percentage forms take seven columns, so the choice numbers line up at column 8.
  EXPECT_TRUE(call.Shows({{3, 5, kTopic},
                          {4, 35, "- Jane Doe"},
                          {6, 1, " 0 %   ( 1) Yes"},
                          {7, 1, " 100 % ( 2) No"},
                          {8, 1, " 0 %   ( 3) Not sure"},
                          {9, 1, std::string(20, ' ')},
                          {15, 25, "1 Voter Voted on This Topic."},
                          {20, 30, "View Another Topic?"}}));
  ASSERT_TRUE(call.Send("N", kMenuDrawn));
  // The menu has been reached five times by now, so not every return to it sends the background.
  EXPECT_EQ(call.TimesSent("MAIN MENU BACKGROUND"), 2u) << "the whole menu screen is drawn again";
  // Rows count from 1, so 0 means the text is on no row.
  EXPECT_EQ(call.Screen().FindRow("Graphical Analysis"), 0) << call.Screen().Dump();

  EXPECT_TRUE(call.Leave());
  // Reading both files again after the call ends shows that viewing results and leaving changed
  // neither.
  EXPECT_EQ(directory.Read("TOPICS.DAT"), topicRecord);
  EXPECT_EQ(directory.Read("topic1.dat"), voteRecord);
}

}  // namespace
}  // namespace pollwright::testing
