// The vote files: their names, counting, finding a voter by exact name, and the checked append
// that stores one vote per caller.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/store/topic_store.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using VoteFileTest = testing::StoreDirectory;

// One 31-byte vote record: the name cut or filled to 30 bytes, then the digit.
std::string Vote(const std::string& name, char digit) { return VoteRecord{name, digit}.Encode(); }

VoteFile OpenVotes(const std::filesystem::path& dir, int topic) {
  StoreError error;
  std::optional<VoteFile> file = VoteFile::Open(dir, topic, error);
  EXPECT_TRUE(file.has_value()) << error.message;
  return std::move(*file);
}

// The count of a file the test expects to read without error.
int CountOf(const VoteFile& file) {
  StoreError error;
  const int count = file.VoteCount(error);
  EXPECT_TRUE(error.ok) << error.message;
  return count;
}

// A vote by a caller who has not voted on the topic, with the store's reason when it fails.
::testing::AssertionResult Voted(VoteFile& file, std::string_view name, char digit) {
  // AlreadyVoted is an outcome and not an error, so error.ok stays true and the failure text tells
  // the two apart.
  StoreError error;
  const VoteOutcome outcome = file.AppendVoteIfNotVoted(name, digit, error);
  if (outcome == VoteOutcome::Stored) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (error.ok ? "already voted" : error.message);
}

TEST(VoteFileNameTest, IsTopicNumberDotDat) {
  EXPECT_EQ(VoteFileName(1), "topic1.dat");
  EXPECT_EQ(VoteFileName(12), "topic12.dat");
  EXPECT_EQ(VoteFileName(32767), "topic32767.dat");
}

TEST_F(VoteFileTest, CountsRecordsToTheNearestWholeNumber) {
  const struct {
    std::size_t length;
    int count;
  } cases[] = {{0, 0}, {15, 0}, {16, 1}, {31, 1}, {46, 1}, {47, 2}, {40000u * 31u, 32767}};
  for (const auto& c : cases) {
    WriteFile("topic1.dat", "");
    // Only the length matters for the count, so the file is stretched without writing real votes.
    std::filesystem::resize_file(Path("topic1.dat"), c.length);
    EXPECT_EQ(CountOf(OpenVotes(dir_, 1)), c.count) << "length " << c.length;
  }
}

TEST_F(VoteFileTest, OpeningCreatesTheFileUnderItsLowerCaseName) {
  VoteFile file = OpenVotes(dir_, 7);
  EXPECT_EQ(CountOf(file), 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"topic7.dat"});
}

TEST_F(VoteFileTest, FindsAVoteFileWrittenInUpperCase) {
  WriteFile("TOPIC3.DAT", Vote("Jane Doe", '2'));
  VoteFile file = OpenVotes(dir_, 3);
  StoreError error;
  EXPECT_EQ(CountOf(file), 1);
  EXPECT_TRUE(file.HasVoted("Jane Doe", error));
  // The append must go to the file that was found; a new topic3.dat beside it would split the
  // topic's votes over two files.
  ASSERT_TRUE(Voted(file, "John Roe", '1'));
  EXPECT_EQ(Entries(), std::vector<std::string>{"TOPIC3.DAT"});
  EXPECT_EQ(ReadFile("TOPIC3.DAT"), Vote("Jane Doe", '2') + Vote("John Roe", '1'));
}

TEST_F(VoteFileTest, MatchesTheStoredNameExactlyIgnoringOnlyTrailingSpaces) {
  // Stored and caller names are both cut to 30 bytes before they are compared, so two longer names
  // that differ only from byte 31 on are the same voter. The last case relies on this.
  const std::string longName = "Bartholomew Fitzgerald-Ashworth";  // 31 bytes
  const std::string name35 = "Maximilian Alexander Montgomery Smi";
  ASSERT_EQ(name35.size(), 35u);
  const struct {
    std::string stored;  // name of the vote already in the file
    std::string caller;
    bool voted;
  } cases[] = {
      {"Jane Doe", "Jane Doe", true},
      {"Jane Doe", "JANE DOE", false},
      {"Jane Doe", " Jane Doe", false},
      {"Jane Doe", "Jane Doe   ", true},
      {"Jane Doe", "Jane", false},
      {"Jane Doe", "Jane Doe Jr", false},
      {" Jane Doe", " Jane Doe", true},
      {" Jane Doe", "Jane Doe", false},
      {name35, name35, true},
      {name35, name35.substr(0, 30), true},
      {name35, name35.substr(0, 29), false},
      {longName, longName.substr(0, 30) + "X", true},
  };
  int topic = 0;
  for (const auto& c : cases) {
    // Each case gets a topic of its own, so a vote stored by an earlier case cannot match.
    VoteFile file = OpenVotes(dir_, ++topic);
    ASSERT_TRUE(Voted(file, c.stored, '1'));
    StoreError error;
    EXPECT_EQ(file.HasVoted(c.caller, error), c.voted)
        << "stored [" << c.stored << "] caller [" << c.caller << "]";
    EXPECT_TRUE(error.ok) << error.message;
  }
  // Topic 9 is the first case with the 35-byte name: 30 bytes of it are stored, then the digit.
  EXPECT_EQ(ReadFile(VoteFileName(9)), name35.substr(0, 30) + "1");
}

TEST_F(VoteFileTest, AnEmptyVoteFileNeverMatches) {
  VoteFile file = OpenVotes(dir_, 1);
  StoreError error;
  // An empty name filled to its width is all spaces, and it must not match a blank buffer when no
  // record was read.
  EXPECT_FALSE(file.HasVoted("", error));
  EXPECT_FALSE(file.HasVoted("Jane Doe", error));
  EXPECT_TRUE(error.ok);
}

// The search reads the file in blocks: a voter far into the file, or in a last record that
// is only partly present, is still found.
TEST_F(VoteFileTest, FindsVotersAcrossReadBlocksAndInAPartialLastRecord) {
  std::string bytes;
  for (int i = 1; i <= 9000; ++i) bytes += Vote("Caller " + std::to_string(i), '1');
  // 20 bytes are more than half a record, so the count takes them as record 9001. The name is
  // whole up to its trailing spaces, which are filled in on reading.
  bytes += std::string("Jane Doe") + std::string(12, ' ');  // 20 of 31 bytes
  WriteFile("topic1.dat", bytes);

  VoteFile file = OpenVotes(dir_, 1);
  ASSERT_EQ(CountOf(file), 9001);
  StoreError error;
  // Besides the first and last callers, these sit around multiples of 4096 records: 4096 and 4097
  // on either side of the first, 8193 just past the second. A search that lost its place between
  // blocks would miss one.
  for (const char* name :
       {"Caller 1", "Caller 4096", "Caller 4097", "Caller 8193", "Caller 9000", "Jane Doe"}) {
    EXPECT_TRUE(file.HasVoted(name, error)) << name;
  }
  // Record 9001 exists but belongs to Jane Doe, so this name must not be found.
  EXPECT_FALSE(file.HasVoted("Caller 9001", error));
  EXPECT_TRUE(error.ok) << error.message;
  EXPECT_EQ(file.ReadVote(9001, error).VoterName, "Jane Doe" + std::string(22, ' '));
  EXPECT_EQ(file.ReadVote(9001, error).ChoiceDigit, ' ');
}

// The gate has three answers: true refuses the vote, false lets it through, and false with an
// error set means it could not tell. The last must fail and pass the gate's message on, never
// store the vote.
TEST_F(VoteFileTest, CheckedAppendAsksTheGateUnderTheLockAndStoresNothingWhenRefused) {
  VoteFile file = OpenVotes(dir_, 4);
  StoreError error;
  int asked = 0;
  // Counts the call and always refuses, since the count is at least 1 once it has been raised.
  const VoteGate refuse = [&asked](StoreError&) { return ++asked > 0; };
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe", '2', refuse, error), VoteOutcome::Refused);
  const VoteGate cannotTell = [](StoreError& gateError) {
    gateError = {false, "Could not read pollstate.txt: Is a directory"};
    return false;
  };
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe", '2', cannotTell, error), VoteOutcome::Failed);
  EXPECT_EQ(error.message, "Could not read pollstate.txt: Is a directory");
  // Opening created the file, so it is there but holds no byte from the two turned-down votes.
  EXPECT_EQ(ReadFile("topic4.dat"), "");
  // Clears the message of the failed call, so the next one starts without an error.
  error = {};
  const VoteGate open = [](StoreError&) { return false; };
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe", '2', open, error), VoteOutcome::Stored);
  EXPECT_EQ(ReadFile("topic4.dat"), Vote("Jane Doe", '2'));
  EXPECT_EQ(asked, 1);
}

TEST_F(VoteFileTest, TallyCountsEachChoiceAcrossReadBlocksAndVotersWithoutOne) {
  // More records than one block read; digits that name no choice, and a last record cut
  // short before its digit, count as voters only.
  std::string bytes;
  // Nine bytes used in turn: six real choices, then "0", a space and "9", which name none. 9000 /
  // 9 gives each choice 1000 votes, and the other 3000 records count only as voters.
  const char digits[] = "1234560 9";
  for (int i = 0; i < 9000; ++i) bytes += Vote("Caller " + std::to_string(i), digits[i % 9]);
  // Cut within the name, so its "6" is lost: it makes voter 9001 but adds nothing to choice 6.
  bytes += Vote("Late Caller", '6').substr(0, 20);
  WriteFile("topic2.dat", bytes);

  StoreError error;
  const std::optional<VoteTally> tally = OpenVotes(dir_, 2).Tally(error);
  ASSERT_TRUE(tally.has_value()) << error.message;
  EXPECT_EQ(tally->voters, 9001);
  EXPECT_EQ(tally->counters, (std::array<std::int16_t, 6>{1000, 1000, 1000, 1000, 1000, 1000}));
}

TEST_F(VoteFileTest, CheckedAppendStoresOneVotePerCaller) {
  VoteFile file = OpenVotes(dir_, 4);
  StoreError error;
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe", '2', error), VoteOutcome::Stored);
  // A second vote neither replaces nor adds to the first, even with another digit. Trailing spaces
  // do not make a new voter, but another case does.
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe", '5', error), VoteOutcome::AlreadyVoted);
  EXPECT_EQ(file.AppendVoteIfNotVoted("Jane Doe  ", '5', error), VoteOutcome::AlreadyVoted);
  EXPECT_EQ(file.AppendVoteIfNotVoted("JANE DOE", '3', error), VoteOutcome::Stored);
  EXPECT_TRUE(error.ok) << error.message;

  EXPECT_EQ(ReadFile("topic4.dat"), Vote("Jane Doe", '2') + Vote("JANE DOE", '3'));
  const VoteRecord second = file.ReadVote(2, error);
  EXPECT_EQ(second.VoterName, "JANE DOE" + std::string(22, ' '));
  EXPECT_EQ(second.ChoiceDigit, '3');
  EXPECT_TRUE(error.ok) << error.message;

  // Only two votes were stored, so reading one past the end must set the error.
  file.ReadVote(3, error);
  EXPECT_FALSE(error.ok);
}

}  // namespace
}  // namespace pollwright
