// Adding a topic, run against a kit session: what is stored, what abandons, what is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/poll_screens.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

// Runs AddTopic against a session whose keys are queued in advance, then compares the stored
// records and the bytes sent to the caller. Type has to come before Run, because the screens take
// their answers from that queue, and the results are read after it. A full key string follows the
// dialogue: y, the topic, choices each ended by a return, an empty choice to stop, and y to
// confirm.
TEST(AddTopicTest, StoresTheTopicAsTypedAfterTheLastExistingOne) {
  PollScreenSession s;
  s.WriteNumberedTopics(4);
  s.Type(
      "y"
      "Best editor?\r"
      "vi\r"
      "  emacs\r"
      "nano\r"
      "\r"
      "Y");
  ASSERT_TRUE(s.Run([](PollApp& app) { AddTopic(app); }));

  const std::vector<TopicRecord> topics = s.ReadTopics();
  // Four topics were stored before, so the new one must be the fifth, at index 4.
  ASSERT_EQ(topics.size(), 5u);
  const TopicRecord& added = topics[4];
  EXPECT_EQ(added.CreatorName, Padded("Jane Doe", 30));
  EXPECT_EQ(added.TopicText, Padded("Best editor?", 65));
  EXPECT_EQ(added.ChoiceText[0], Padded("vi", 60));
  EXPECT_EQ(added.ChoiceText[1], Padded("  emacs", 60));  // leading spaces kept
  EXPECT_EQ(added.ChoiceText[2], Padded("nano", 60));
  for (int i = 3; i < 6; ++i) EXPECT_EQ(added.ChoiceText[i], std::string(60, ' ')) << i;

  // The confirmation lists the three choices on rows 12 to 14 and nothing on row 15.
  const ProgramColours c;
  const std::string& sent = s.Sent();
  // Choice n is confirmed on row 11 + n: the second is on row 13 with its two leading spaces, and
  // a fourth would be on row 15.
  EXPECT_NE(sent.find(LineAt(13, 9,
                             c.AnsiBlue + "(" + c.AnsiBold + c.AnsiCyan + " 2" + c.AnsiBlue + ") " +
                                 c.AnsiBold + c.AnsiCyan + "  emacs")),
            std::string::npos);
  EXPECT_EQ(sent.find("\x1b[15;9H"), std::string::npos);
  EXPECT_NE(sent.find(LineAt(9, 40, c.AnsiBold + c.AnsiBlue + "- " + c.AnsiBlue + "Jane Doe")),
            std::string::npos);
  EXPECT_NE(sent.find(LineAt(18, 33, c.AnsiHiGreen + "Are You Sure?")), std::string::npos);
  // The topic prompt's field: bright magenta on blue, 65 cells.
  EXPECT_NE(sent.find("\x1b[10;8H" + c.AnsiHiGreen + ":" + c.AnsiOnBlue + c.AnsiHiMagenta +
                      std::string(65, ' ') + "\x1b[65D"),
            std::string::npos);
}

TEST(AddTopicTest, SixChoicesEndTheEntryWithoutASeventhPrompt) {
  PollScreenSession s;
  // No empty return follows the sixth choice, so the last y must reach the final question; a
  // seventh prompt would take it as text.
  s.Type(
      "Y"
      "Pick one\r"
      "1\r2\r3\r4\r5\r6\r"
      "y");
  ASSERT_TRUE(s.Run([](PollApp& app) { AddTopic(app); }));
  const std::vector<TopicRecord> topics = s.ReadTopics();
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_EQ(topics[0].ChoiceText[5], Padded("6", 60));
  EXPECT_EQ(s.Sent().find("Choice 7:"), std::string::npos);
  EXPECT_NE(s.Sent().find("\x1b[17;9H"), std::string::npos);  // the sixth confirmation row
}

TEST(AddTopicTest, AbandonedTopicsWriteNothing) {
  struct Case {
    const char* name;
    const char* keys;
  };
  // The x and the q are stray keys ahead of the real answer and must not pass for a yes.
  const Case cases[] = {
      {"no at the first question", "xn"},
      {"topic of spaces", "y   \r"},
      {"empty topic", "y\r"},
      {"blank first choice", "yTopic\r  \r"},
      {"no at are you sure", "yTopic\rA\rB\r\rqN"},
  };
  for (const Case& c : cases) {
    // A new session for each case keeps keys that one case left unread from answering the next.
    PollScreenSession s;
    s.Type(c.keys);
    EXPECT_TRUE(s.Run([](PollApp& app) { AddTopic(app); })) << c.name;
    EXPECT_FALSE(s.FileExists("TOPICS.DAT")) << c.name;
  }
}

TEST(AddTopicTest, ASecondTopicCarriesNoneOfTheFirstTopicsChoices) {
  PollScreenSession s;
  s.Type(
      "yFirst\rA\rB\rC\r\ry"
      "ySecond\rD\r\ry");
  // Both calls share one app, so B and C left over from the first topic would show up in the
  // second record.
  ASSERT_TRUE(s.Run([](PollApp& app) {
    AddTopic(app);
    AddTopic(app);
  }));
  const std::vector<TopicRecord> topics = s.ReadTopics();
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[1].ChoiceText[0], Padded("D", 60));
  EXPECT_EQ(topics[1].ChoiceText[1], std::string(60, ' '));
  EXPECT_EQ(topics[1].ChoiceText[2], std::string(60, ' '));
}

TEST(AddTopicTest, ALongCallerNameIsShownInFullAndStoredCut) {
  PollScreenSession s;
  const std::string name = "Bartholomew Alexander Fitzgerald-Smythe";  // 39 characters
  s.app.caller.UserName = name;
  s.Type("yTopic\rA\r\ry");
  ASSERT_TRUE(s.Run([](PollApp& app) { AddTopic(app); }));
  EXPECT_NE(s.Sent().find("- " + ProgramColours{}.AnsiBlue + name + "\r\n"), std::string::npos);
  // The name field holds 30 characters, so the stored name ends at "Fitzgera".
  EXPECT_EQ(s.ReadTopics().at(0).CreatorName, name.substr(0, 30));
}

TEST(AddTopicTest, ATopicFileThatCannotBeWrittenIsReportedAndNothingIsStored) {
  PollScreenSession s;
  // A directory under the file's name makes the write fail whatever rights the test runs with.
  std::filesystem::create_directory(s.directory.Path() / "TOPICS.DAT");
  // The final k answers the notice that waits for a key.
  s.Type(
      "yTopic\rA\r\ry"
      "k");
  ASSERT_TRUE(s.Run([](PollApp& app) { AddTopic(app); }));
  EXPECT_TRUE(std::filesystem::is_directory(s.directory.Path() / "TOPICS.DAT"));
  EXPECT_NE(s.StatusRow().find("TOPICS.DAT"), std::string::npos) << s.StatusRow();
  EXPECT_NE(s.CallerView().RowText(12).find("TOPICS.DAT"), std::string::npos)
      << s.CallerView().Dump();
  EXPECT_EQ(s.CallerText(14, 5, 14), "Press a key...");
}

}  // namespace
}  // namespace pollwright::testing
