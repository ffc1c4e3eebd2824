// The poll command on real files: state changes written only when they change something,
// refused (with nothing written) for a topic that does not exist, a malformed or past closing
// time or a missing door directory; a damaged states' file named line by line while the rest
// is used; exports written whole to the named file or not at all.
#include "app/tools/poll_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/store/topic_records.h"
#include "doorkit/devices/text_output.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

// What one run of the command leaves behind. Normal output and errors are kept apart because some
// runs fill both, as when a listing succeeds but a state line is damaged.
struct Outcome {
  int status;
  std::string out;
  std::string errors;
};

class PollCommandTest : public testing::StoreDirectory {
 protected:
  // The records are joined with nothing between them, and a topic's number is its place in the
  // file: "Tea or coffee?" is 1 and "Cats or dogs?" is 2. Tests rely on there being exactly two,
  // so 3 is the first number refused.
  void SetUp() override {
    StoreDirectory::SetUp();
    std::string topics;
    for (const char* text : {"Tea or coffee?", "Cats or dogs?"}) {
      TopicRecord record;
      record.CreatorName = "Sam Seed";
      record.TopicText = text;
      record.ChoiceText = {"One", "Other", "", "", "", ""};
      topics += record.Encode();
    }
    WriteFile("TOPICS.DAT", topics);
  }

  Outcome Run(std::vector<std::string> words) {
    // The directory option goes ahead of the subcommand. `words` is taken by value, so the tests'
    // constant tables stay as they are.
    words.insert(words.begin(), {"-p", dir_.string()});
    StringOutput out;
    StringOutput errors;
    const int status = PollCommand(words, {}, out, errors);
    return {status, out.Text(), errors.Text()};
  }
};

TEST_F(PollCommandTest, StateChangesAreWrittenAndSaidOnce) {
  // The steps share one directory and each starts from the state the last one left, so their order
  // matters. Hiding and closing are independent: after both, `unhide` leaves "2 closed". Closing
  // with a time then replaces the plain "closed", and `reopen` removes the topic's line.
  const struct {
    std::vector<std::string> words;
    const char* said;
    const char* stored;  // the topic's line in the file afterwards ("" for none)
  } steps[] = {
      {{"hide", "2"}, "Topic 2 is hidden from callers.", "2 hidden"},
      {{"hide", "2"}, "Topic 2 is already hidden.", "2 hidden"},
      {{"close", "2"}, "Topic 2 is closed", "2 hidden closed"},
      {{"unhide", "2"}, "Topic 2 is shown to callers again.", "2 closed"},
      {{"close", "2", "--at", "2999-12-31 23:59"},
       "Topic 2 will close at 2999-12-31 23:59.",
       "2 closes 2999-12-31 23:59"},
      {{"reopen", "2"}, "Topic 2 is open for votes again.", ""},
      {{"reopen", "2"}, "Topic 2 is already open.", ""},
  };
  for (const auto& step : steps) {
    const Outcome outcome = Run(step.words);
    EXPECT_EQ(outcome.status, kPollDone) << outcome.errors;
    // `rfind` from position 0 matches only at the start, so the message may go on after the
    // expected words.
    EXPECT_EQ(outcome.out.rfind(step.said, 0), 0u) << outcome.out;
    const std::string text = ReadFile("pollstate.txt");
    if (*step.stored == '\0') {
      EXPECT_EQ(text.find("\n2 "), std::string::npos) << text;
    } else {
      // The line breaks on both sides make this a whole-line match: "2 hidden" is not found in "2
      // hidden closed".
      EXPECT_NE(text.find(std::string("\n") + step.stored + "\n"), std::string::npos) << text;
    }
  }
}

TEST_F(PollCommandTest, RefusedChangesWriteNothing) {
  const struct {
    std::vector<std::string> words;
    // Words that cannot be read as a number or a time give `kPollUsage`; a readable request that
    // cannot be carried out gives `kPollFailed`. So 2027-02-30, a day that does not exist, is a
    // usage error, while 2000-01-01 is a real time that has passed.
    int status;
    const char* reason;
  } cases[] = {
      {{"hide", "3"}, kPollFailed, "there is no topic 3 (the poll has 2 topics)"},
      {{"close", "1", "--at", "2000-01-01 00:00"}, kPollFailed, "is not in the future"},
      {{"close", "1", "--at", "tomorrow"}, kPollUsage, "\"tomorrow\" is not a time"},
      {{"close", "1", "--at", "2027-02-30 10:00"}, kPollUsage, "is not a time"},
      {{"close", "x"}, kPollUsage, "\"x\" is not a topic number"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Run(c.words);
    EXPECT_EQ(outcome.status, c.status) << ::testing::PrintToString(c.words);
    EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << outcome.errors;
    // Comparing the whole directory listing also catches a state file created empty or a leftover
    // temporary file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"TOPICS.DAT"});
  }
}

TEST_F(PollCommandTest, AMissingDoorDirectoryIsNamedAndNothingIsCreated) {
  const std::filesystem::path missing = dir_ / "no-such-dir";
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"list"}, {"hide", "1"}, {"check"}, {"export", "--format", "csv"}}) {
    // `Run` always names the fixture's own directory, so the arguments are put together here.
    std::vector<std::string> full = {"-p", missing.string()};
    full.insert(full.end(), words.begin(), words.end());
    StringOutput out;
    StringOutput errors;
    EXPECT_EQ(PollCommand(full, {}, out, errors), kPollFailed) << words[0];
    EXPECT_NE(errors.Text().find("There is no door directory " + missing.string()),
              std::string::npos)
        << errors.Text();
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PollCommandTest, DamagedStateLinesAreNamedAndTheRestIsUsed) {
  WriteFile("pollstate.txt", "1 closed\n2 hiddn\n");
  const Outcome list = Run({"list"});
  EXPECT_EQ(list.status, kPollFailed);
  EXPECT_NE(list.out.find("1  closed"), std::string::npos) << list.out;
  // Topic 2 falls back to open because its only state line could not be read.
  EXPECT_NE(list.out.find("2  open"), std::string::npos) << list.out;
  EXPECT_NE(list.errors.find("pollstate.txt line 2 is not read (unknown word \"hiddn\")"),
            std::string::npos)
      << list.errors;

  // A change is made all the same; the damaged line is kept, as a note that has no effect.
  const Outcome hide = Run({"hide", "1"});
  // The status reports the damaged line even though the change to topic 1 was made and saved.
  EXPECT_EQ(hide.status, kPollFailed);
  EXPECT_EQ(hide.out, "Topic 1 is hidden from callers.\n");
  EXPECT_NE(hide.errors.find("line 2 is not read (unknown word \"hiddn\"); it is kept as a note"),
            std::string::npos)
      << hide.errors;
  const std::string text = ReadFile("pollstate.txt");
  EXPECT_NE(text.find("\n1 hidden closed\n# not read: 2 hiddn\n"), std::string::npos) << text;
}

TEST_F(PollCommandTest, ReadingCommandsCreateNoFile) {
  // The directory itself stays, so this is a poll with no topics, not a missing door directory:
  // `list` and `export` still work, and only `show` fails, having no topic 1.
  std::filesystem::remove(Path("TOPICS.DAT"));
  EXPECT_EQ(Run({"list"}).out, "The poll has no topics.\n");
  EXPECT_EQ(Run({"show", "1"}).status, kPollFailed);
  EXPECT_EQ(Run({"export", "--format", "json"}).status, kPollDone);
  EXPECT_EQ(Run({"check"}).status, kPollDone);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PollCommandTest, AnExportGoesWholeToItsFileOrNowhere) {
  const Outcome written = Run({"export", "--format", "csv", "-o", Path("poll.csv").string()});
  EXPECT_EQ(written.status, kPollDone) << written.errors;
  EXPECT_EQ(written.out, "");
  // No closing time leaves an empty field between "open" and the 0 voters; the row ends with
  // choice 2, its text, 0 votes and a share of 0.
  EXPECT_NE(ReadFile("poll.csv").find("2,Cats or dogs?,Sam Seed,open,,0,2,Other,0,0\r\n"),
            std::string::npos);

  const Outcome refused = Run({"export", "--format", "csv", "-o", Path("none/poll.csv").string()});
  EXPECT_EQ(refused.status, kPollFailed);
  EXPECT_NE(refused.errors.find("Could not write " + Path("none/poll.csv").string()),
            std::string::npos)
      << refused.errors;
  const Outcome onDirectory = Run({"export", "--format", "csv", "-o", dir_.string()});
  EXPECT_EQ(onDirectory.status, kPollFailed);
  // Neither failed export leaves anything behind, and the earlier poll.csv is still there.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"TOPICS.DAT", "poll.csv"}));
}

}  // namespace
}  // namespace pollwright
