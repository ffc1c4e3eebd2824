// Failing opens, writes and deletes: each is reported in plain words and leaves the data files
// exactly as they were. A full disk is simulated with a file-size limit in a child process,
// which the limit's signal must not end.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "app/store/topic_store.h"
#include "tests/store/child_processes.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using StoreFailureTest = testing::StoreDirectory;

TopicRecord Topic(const std::string& text) {
  TopicRecord record;
  record.CreatorName = "Jane Doe";
  record.TopicText = text;
  record.ChoiceText = {"Yes", "No", "Maybe", "", "", ""};
  return record;
}

// A directory in the place of a data file cannot be opened for reading or writing, even by
// root, which ignores file modes.
TEST_F(StoreFailureTest, OpeningADirectoryInPlaceOfTheFileIsReported) {
  std::filesystem::create_directory(Path("TOPICS.DAT"));
  std::filesystem::create_directory(Path("topic2.dat"));
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
    StoreError error;
    EXPECT_FALSE(TopicFile::Open(dir_, mode, error).has_value());
    EXPECT_EQ(error.message, "Could not open TOPICS.DAT: Is a directory");
  }
  StoreError error;
  EXPECT_FALSE(VoteFile::Open(dir_, 2, error).has_value());
  EXPECT_EQ(error.message, "Could not open topic2.dat: Is a directory");

  StoreError removing;
  EXPECT_FALSE(RemoveEmptyTopicFile(dir_, removing));
  EXPECT_EQ(removing.message, "Could not delete TOPICS.DAT: Is a directory");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"TOPICS.DAT", "topic2.dat"}));
  EXPECT_TRUE(std::filesystem::is_directory(Path("TOPICS.DAT")));
}

TEST_F(StoreFailureTest, OpeningInAMissingDirectoryIsReported) {
  StoreError error;
  EXPECT_FALSE(TopicFile::Open(dir_ / "gone", OpenMode::ReadWrite, error).has_value());
  EXPECT_EQ(error.message, "Could not open TOPICS.DAT: No such file or directory");
}

TEST_F(StoreFailureTest, AFileOpenedForReadingOnlyIsNotWritten) {
  WriteFile("TOPICS.DAT", Topic("Kept").Encode());
  StoreError error;
  std::optional<TopicFile> file = TopicFile::Open(dir_, OpenMode::ReadOnly, error);
  ASSERT_TRUE(file.has_value()) << error.message;

  EXPECT_FALSE(file->AppendTopic(Topic("Refused"), error));
  EXPECT_FALSE(error.ok);
  EXPECT_EQ(error.message, "Could not write TOPICS.DAT: it is open for reading only");
  EXPECT_EQ(ReadFile("TOPICS.DAT"), Topic("Kept").Encode());
}

TEST_F(StoreFailureTest, AFullFileRefusesTheNextRecord) {
  WriteFile("topic1.dat", "");
  std::filesystem::resize_file(Path("topic1.dat"), 32767u * 31u);
  StoreError error;
  std::optional<VoteFile> file = VoteFile::Open(dir_, 1, error);
  ASSERT_TRUE(file.has_value()) << error.message;

  EXPECT_EQ(file->AppendVoteIfNotVoted("Jane Doe", '1', error), VoteOutcome::Failed);
  EXPECT_EQ(error.message, "Could not write topic1.dat: it holds 32767 records, the most it can");
  EXPECT_EQ(std::filesystem::file_size(Path("topic1.dat")), 32767u * 31u);
}

// The disk "fills up" `room` bytes past the file's present length: the append fails with the
// system's reason and the file keeps every byte it had, stray tail included.
TEST_F(StoreFailureTest, AFullDiskLeavesTheFileAsItWas) {
  const struct {
    std::string before;
    std::size_t room;
  } cases[] = {
      {Topic("One").Encode(), 0},
      {Topic("One").Encode(), 10},
      {Topic("One").Encode() + Topic("Two").Encode(), 454},
      {Topic("One").Encode() + std::string(100, '#'), 5},  // overwrites a stray tail
      {"", 200},
  };
  for (const auto& c : cases) {
    WriteFile("TOPICS.DAT", c.before);
    const testing::ChildResult child = testing::RunInChild([&]() -> std::string {
      const rlim_t limit = static_cast<rlim_t>(c.before.size() + c.room);
      const struct rlimit size = {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) return "setrlimit failed";
      StoreError error;
      std::optional<TopicFile> file = TopicFile::Open(dir_, OpenMode::ReadWrite, error);
      if (!file) return error.message;
      return file->AppendTopic(Topic("Does not fit"), error) ? "written" : error.message;
    });
    EXPECT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.output, "Could not write TOPICS.DAT: File too large") << "room " << c.room;
    EXPECT_EQ(ReadFile("TOPICS.DAT"), c.before) << "room " << c.room;
  }
}

}  // namespace
}  // namespace pollwright
