// Checking the poll's files: a clean poll has nothing to report; torn last records are found
// and, only when asked, cut back to the whole records; records out of range, vote files of
// missing topics and damaged state lines are named and left as they are.
#include "app/store/store_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/store/store_record_checks.h"
#include "app/store/topic_records.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using StoreCheckTest = testing::StoreDirectory;

// Encodes one 455-byte topic record. The index into ChoiceText is not checked, so pass at most the
// six choices a record has; the ones not given stay empty.
std::string Topic(const std::string& text, const std::vector<std::string>& choices) {
  TopicRecord record;
  record.CreatorName = "Sam Seed";
  record.TopicText = text;
  for (std::size_t i = 0; i < choices.size(); ++i) record.ChoiceText[i] = choices[i];
  return record.Encode();
}

std::string Vote(const std::string& name, char digit) { return VoteRecord{name, digit}.Encode(); }

// Runs the check and keeps two kinds of trouble apart: a check that could not run fails the test
// with the store's message, while problems in the files come back as findings. An empty report
// stands in after a failure so that the calling test can go on.
CheckReport Check(const std::filesystem::path& dir, bool repair) {
  StoreError error;
  const std::optional<CheckReport> report = CheckStore(dir, {repair, std::nullopt}, error);
  EXPECT_TRUE(report) << error.message;
  return report.value_or(CheckReport{});
}

// Every finding as "file: problem", to compare and to print when a test fails.
std::vector<std::string> Lines(const CheckReport& report) {
  std::vector<std::string> lines;
  for (const CheckFinding& f : report.findings) lines.push_back(f.file + ": " + f.problem);
  return lines;
}

// Both the file and the words must match within the same finding, so the right problem reported
// against the wrong file does not count.
bool Mentions(const CheckReport& report, const std::string& file, const std::string& words) {
  for (const CheckFinding& f : report.findings) {
    if (f.file == file && f.problem.find(words) != std::string::npos) return true;
  }
  return false;
}

TEST_F(StoreCheckTest, ACleanPollHasNothingToReport) {
  WriteFile("TOPICS.DAT", Topic("Tea?", {"Yes", "No"}) + Topic("Cats?", {"Yes"}));
  WriteFile("topic1.dat", Vote("Ann Able", '1') + Vote("Bob Baker", '2'));
  // An empty vote file and a note line in the states are normal and must not become findings.
  WriteFile("topic2.dat", "");
  WriteFile("pollstate.txt", "# notes\n1 closed\n");
  const CheckReport report = Check(dir_, false);
  EXPECT_TRUE(report.findings.empty()) << ::testing::PrintToString(Lines(report));
  // With no findings there is nothing left unrepaired, so this is true even though no repair was
  // asked for.
  EXPECT_TRUE(report.AllRepaired());
}

TEST_F(StoreCheckTest, TornTailsAreFoundAndLeftAloneWithoutRepair) {
  // 455 + 300 = 755 bytes. TopicFile's count would round the 300 bytes up to a second record, but
  // the check counts only whole ones and must call this tail torn. The votes work the same way: 31
  // + 10 = 41 bytes.
  const std::string topics = Topic("Tea?", {"Yes", "No"}) + Topic("Cats?", {"Yes"}).substr(0, 300);
  const std::string votes = Vote("Ann Able", '1') + Vote("Bob", '2').substr(0, 10);
  WriteFile("TOPICS.DAT", topics);
  WriteFile("topic1.dat", votes);
  const CheckReport report = Check(dir_, false);
  EXPECT_TRUE(Mentions(report, "TOPICS.DAT", "755 bytes hold 1 whole record and 300 bytes more"))
      << ::testing::PrintToString(Lines(report));
  EXPECT_TRUE(Mentions(report, "topic1.dat", "41 bytes hold 1 whole record and 10 bytes more"));
  EXPECT_FALSE(report.AllRepaired());
  EXPECT_EQ(ReadFile("TOPICS.DAT"), topics);
  EXPECT_EQ(ReadFile("topic1.dat"), votes);
}

TEST_F(StoreCheckTest, RepairCutsTornTailsBackToTheWholeRecords) {
  const std::string whole = Topic("Tea?", {"Yes", "No"});
  WriteFile("TOPICS.DAT", whole + std::string(100, 'x'));
  WriteFile("topic1.dat", Vote("Ann Able", '1') + "Bob");
  const CheckReport report = Check(dir_, true);
  // Must stop the test on failure, because findings[0] is read below. That index also relies on
  // the topic file being reported before the vote files.
  ASSERT_EQ(report.findings.size(), 2u) << ::testing::PrintToString(Lines(report));
  EXPECT_TRUE(report.AllRepaired());
  EXPECT_EQ(report.findings[0].repaired, "cut back to 1 record (100 bytes removed)");
  EXPECT_EQ(ReadFile("TOPICS.DAT"), whole);
  EXPECT_EQ(ReadFile("topic1.dat"), Vote("Ann Able", '1'));
  // A second look without repair shows that the cut left whole records and no new problem.
  EXPECT_TRUE(Check(dir_, false).findings.empty());
}

TEST_F(StoreCheckTest, RepairLeavesWhatItCannotFixWithoutAGuess) {
  // Two whole but bad votes are followed by a torn tail of 4 bytes. Only the tail can be mended
  // without choosing for the voter, so it is cut while both votes stay byte for byte.
  const std::string votes = Vote("Ann Able", 'x') + Vote("Ann Able", '1');
  WriteFile("TOPICS.DAT", Topic("Tea?", {"Yes"}));
  WriteFile("topic1.dat", votes + "torn");
  const CheckReport report = Check(dir_, true);
  EXPECT_TRUE(Mentions(report, "topic1.dat", "names no choice"));
  EXPECT_TRUE(Mentions(report, "topic1.dat", "voted more than once"));
  // The tail was repaired, but one finding left open is enough to make this false.
  EXPECT_FALSE(report.AllRepaired());
  EXPECT_EQ(ReadFile("topic1.dat"), votes);
}

TEST_F(StoreCheckTest, NamesWhatIsOutOfRangeWhereTheDoorLooks) {
  // Topic 1 is sound with three choices, so that only its votes are at fault; topics 2, 3 and 4
  // each carry one fault of their own.
  WriteFile("TOPICS.DAT", Topic("Tea?", {"Yes", "No", "Maybe"}) + Topic("", {"Yes"}) +
                              Topic("Gap?", {"A", "", "C"}) + Topic("None?", {}));
  // Votes are numbered from 1 in file order: vote 2 has a byte that is no digit, vote 3 a digit
  // above topic 1's three choices, vote 4 no name, and vote 5 repeats the voter of vote 1.
  WriteFile("topic1.dat", Vote("Ann Able", '1') + Vote("Bob Baker", 'x') + Vote("Cy", '5') +
                              Vote("", '2') + Vote("Ann Able", '3'));
  // The two names differ only in case, so this setup needs a file system that tells case apart.
  // The finding about the pair is expected under topic7.dat.
  WriteFile("TOPIC7.DAT", Vote("Dee", '1'));
  WriteFile("topic7.dat", Vote("Eve", '1').substr(0, 20));
  WriteFile("topic07.dat", "not a vote file the door opens");
  WriteFile("pollstate.txt", "1 hidden\n2 hiden\n9 closed\n");
  const std::string topicsBefore = ReadFile("TOPICS.DAT");
  const CheckReport report = Check(dir_, false);
  const struct {
    const char* file;
    const char* words;
  } expected[] = {
      {"TOPICS.DAT", "topic 2 has no text"},
      {"TOPICS.DAT", "topic 3: choice 2 is empty but a later choice is in use"},
      {"TOPICS.DAT", "topic 4 has no choice to vote for"},
      {"topic1.dat", "vote 2 (\"Bob Baker\") has the choice byte x, which names no choice"},
      {"topic1.dat", "vote 3 (\"Cy\") is for choice 5, which the topic does not have"},
      {"topic1.dat", "vote 4 has no voter's name"},
      {"topic1.dat", "\"Ann Able\" voted more than once (votes 1 and 5)"},
      {"topic7.dat", "topic 7 has more than one vote file: TOPIC7.DAT, topic7.dat"},
      {"topic7.dat", "holds votes of topic 7, which does not exist (the poll has 4 topics)"},
      {"topic7.dat", "the last record is torn: 20 bytes hold 0 whole records and 20 bytes more"},
      {"pollstate.txt", "line 2 (\"2 hiden\") is not read: unknown word \"hiden\""},
      {"pollstate.txt", "topic 9 has a state but no topic"},
  };
  for (const auto& e : expected) {
    EXPECT_TRUE(Mentions(report, e.file, e.words))
        << e.file << ": " << e.words << "\nfound: " << ::testing::PrintToString(Lines(report));
  }
  // The loop above proves that each expected finding is there; the equal count proves there are no
  // others, such as one for topic07.dat.
  EXPECT_EQ(report.findings.size(), std::size(expected)) << ::testing::PrintToString(Lines(report));
  EXPECT_FALSE(report.AllRepaired());
  EXPECT_EQ(ReadFile("TOPICS.DAT"), topicsBefore);
  EXPECT_EQ(ReadFile("TOPIC7.DAT"), Vote("Dee", '1'));
}

TEST_F(StoreCheckTest, CheckingWritesNothingAndCreatesNoFile) {
  // No TOPICS.DAT is laid down. TopicFile::Open would create it even in read-only mode, so the
  // check has to find the count of 0 without leaving that file behind.
  WriteFile("topic3.dat", Vote("Ann Able", '1'));
  const CheckReport report = Check(dir_, false);
  EXPECT_TRUE(Mentions(report, "topic3.dat", "the poll has 0 topics"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"topic3.dat"});
}

// A number counts only in the form VoteFileName writes it, from 1 to 32767 and without a leading
// zero; case does not matter. Anything before or after the pattern, as in topic1.dat.new, means it
// is no vote file.
TEST(StoreRecordChecks, VoteFileNamesAreThoseTheDoorOpens) {
  const struct {
    const char* name;
    std::optional<int> topic;
  } cases[] = {{"topic1.dat", 1},   {"TOPIC12.DAT", 12},  {"Topic32767.Dat", 32767},
               {"topic0.dat", {}},  {"topic07.dat", {}},  {"topic32768.dat", {}},
               {"topic.dat", {}},   {"topics.dat", {}},   {"topic1.dat.new", {}},
               {"topic-1.dat", {}}, {"pollstate.txt", {}}};
  for (const auto& c : cases) EXPECT_EQ(VoteFileTopic(c.name), c.topic) << c.name;
}

TEST(StoreRecordChecks, PrintableBytesNeverPassAControlCode) {
  // The backslash is escaped too, as \x5C, so that text in a name which merely looks like an
  // escape cannot be confused with a real escaped byte.
  EXPECT_EQ(PrintableBytes("Jane \x1b[2J\\\x82"), "Jane \\x1B[2J\\x5C\\x82");
}

}  // namespace
}  // namespace pollwright
