// The topic file: counting by the rounding rule, reading records (a partial last one with
// spaces), appending at the end of the last record, finding the file without regard to case,
// creating it when missing, and deleting it only while it is empty.
#include <gtest/gtest.h>

#include <string>

#include "app/store/topic_store.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using TopicFileTest = testing::StoreDirectory;

TopicRecord Topic(const std::string& creator, const std::string& text) {
  TopicRecord record;
  record.CreatorName = creator;
  record.TopicText = text;
  record.ChoiceText = {"Yes", "No", "", "", "", ""};
  return record;
}

TopicFile OpenTopics(const std::filesystem::path& dir, OpenMode mode = OpenMode::ReadWrite) {
  StoreError error;
  std::optional<TopicFile> file = TopicFile::Open(dir, mode, error);
  EXPECT_TRUE(file.has_value()) << error.message;
  return std::move(*file);
}

// The count of a file the test expects to read without error.
int CountOf(const TopicFile& file) {
  StoreError error;
  const int count = file.TopicCount(error);
  EXPECT_TRUE(error.ok) << error.message;
  return count;
}

// An append, with the store's reason when it fails.
::testing::AssertionResult Appended(TopicFile& file, const TopicRecord& record) {
  StoreError error;
  if (file.AppendTopic(record, error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error.message;
}
::testing::AssertionResult Appended(TopicFile&& file, const TopicRecord& record) {
  return Appended(file, record);
}

::testing::AssertionResult RemovedIfEmpty(const std::filesystem::path& dir) {
  StoreError error;
  if (RemoveEmptyTopicFile(dir, error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error.message;
}

TEST_F(TopicFileTest, CountsRecordsToTheNearestWholeNumber) {
  const struct {
    std::size_t length;
    int count;
  } cases[] = {
      {0, 0},
      {227, 0},
      {228, 1},
      {455, 1},
      {3 * 455 + 227, 3},
      {3 * 455 + 228, 4},
      {1600 * 455, 1600},
  };
  for (const auto& c : cases) {
    WriteFile("TOPICS.DAT", std::string(c.length, 'x'));
    EXPECT_EQ(CountOf(OpenTopics(dir_)), c.count) << "length " << c.length;
  }
}

TEST_F(TopicFileTest, CountStopsAt32767) {
  WriteFile("TOPICS.DAT", "");
  std::filesystem::resize_file(Path("TOPICS.DAT"), 40000u * 455u);
  EXPECT_EQ(CountOf(OpenTopics(dir_)), 32767);
}

TEST_F(TopicFileTest, OpeningAMissingFileCreatesItEmptyInEitherMode) {
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
    std::filesystem::remove(Path("TOPICS.DAT"));
    TopicFile file = OpenTopics(dir_, mode);
    EXPECT_EQ(CountOf(file), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"TOPICS.DAT"});
    EXPECT_EQ(std::filesystem::file_size(Path("TOPICS.DAT")), 0u);
  }
}

TEST_F(TopicFileTest, AppendsWriteWholeRecordsInOrderAndReadBack) {
  TopicFile file = OpenTopics(dir_);
  ASSERT_TRUE(Appended(file, Topic("Jane Doe", "First?")));
  ASSERT_TRUE(Appended(file, Topic("John Roe", "Second?")));

  EXPECT_EQ(ReadFile("TOPICS.DAT"),
            Topic("Jane Doe", "First?").Encode() + Topic("John Roe", "Second?").Encode());
  EXPECT_EQ(CountOf(file), 2);
  StoreError error;
  EXPECT_EQ(file.ReadTopic(2, error).TopicText, "Second?" + std::string(58, ' '));
  EXPECT_EQ(file.ReadTopic(1, error).CreatorName, "Jane Doe" + std::string(22, ' '));
  EXPECT_TRUE(error.ok) << error.message;

  // Another node's append is seen by a file opened earlier.
  ASSERT_TRUE(Appended(OpenTopics(dir_), Topic("Third Node", "Third?")));
  EXPECT_EQ(CountOf(file), 3);
  EXPECT_EQ(file.ReadTopic(3, error).CreatorName, "Third Node" + std::string(20, ' '));
  EXPECT_TRUE(error.ok) << error.message;

  TopicRecord reused;
  for (int n = 1; n <= 3; ++n) {
    file.ReadTopic(n, reused, error);
    EXPECT_EQ(reused.Encode(), file.ReadTopic(n, error).Encode()) << n;
  }
  file.ReadTopic(4, reused, error);
  EXPECT_FALSE(error.ok);
  EXPECT_EQ(reused.Encode(), std::string(455, ' '));
}

TEST_F(TopicFileTest, ReadsAPartialLastRecordWithSpaces) {
  const std::string first = Topic("Jane Doe", "Whole").Encode();
  const std::string part = Topic("John Roe", "Cut short").Encode().substr(0, 300);
  WriteFile("TOPICS.DAT", first + part);
  TopicFile file = OpenTopics(dir_, OpenMode::ReadOnly);

  ASSERT_EQ(CountOf(file), 2);
  StoreError error;
  EXPECT_EQ(file.ReadTopic(2, error).Encode(), part + std::string(155, ' '));
  EXPECT_TRUE(error.ok) << error.message;
}

TEST_F(TopicFileTest, ReadingARecordThatIsNotThereIsAnError) {
  WriteFile("TOPICS.DAT", Topic("Jane Doe", "Only").Encode());
  TopicFile file = OpenTopics(dir_);
  for (const int n : {0, -1, 2, 40000}) {
    StoreError error;
    EXPECT_EQ(file.ReadTopic(n, error).Encode(), std::string(455, ' ')) << n;
    EXPECT_FALSE(error.ok) << n;
    EXPECT_EQ(error.message,
              "Could not read TOPICS.DAT: record " + std::to_string(n) + " is not there");
  }
}

// A file whose length is not whole records (never written by the door, but possible by hand)
// still gets the new topic at the record number the count gives it.
TEST_F(TopicFileTest, AppendKeepsRecordNumbersAlignedAfterAStrayTail) {
  const std::string first = Topic("Jane Doe", "First").Encode();
  const TopicRecord added = Topic("John Roe", "Added");
  {
    WriteFile("TOPICS.DAT", first + std::string(100, '#'));  // rounds down: 1 record
    ASSERT_TRUE(Appended(OpenTopics(dir_), added));
    EXPECT_EQ(ReadFile("TOPICS.DAT"), first + added.Encode());
  }
  {
    const std::string part(300, '#');  // rounds up: 2 records
    WriteFile("TOPICS.DAT", first + part);
    ASSERT_TRUE(Appended(OpenTopics(dir_), added));
    EXPECT_EQ(ReadFile("TOPICS.DAT"), first + part + std::string(155, ' ') + added.Encode());
  }
}

TEST_F(TopicFileTest, FindsAFileNamedInAnotherCase) {
  for (const std::string name : {"TOPICS.dat", "topics.dat", "Topics.Dat"}) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    WriteFile(name, Topic("Jane Doe", "Old run").Encode());

    TopicFile file = OpenTopics(dir_);
    EXPECT_EQ(CountOf(file), 1) << name;
    ASSERT_TRUE(Appended(file, Topic("John Roe", "New")));
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    EXPECT_EQ(std::filesystem::file_size(Path(name)), 2u * 455u);
  }
}

TEST_F(TopicFileTest, RemoveEmptyTopicFileDeletesOnlyAnEmptyFile) {
  EXPECT_TRUE(RemovedIfEmpty(dir_)) << "a missing file is no error";

  WriteFile("topics.dat", "");
  EXPECT_TRUE(RemovedIfEmpty(dir_));
  EXPECT_TRUE(Entries().empty());

  // Another node added a topic between the listing's count and the delete.
  WriteFile("TOPICS.DAT", Topic("Jane Doe", "Just added").Encode());
  EXPECT_TRUE(RemovedIfEmpty(dir_));
  EXPECT_EQ(std::filesystem::file_size(Path("TOPICS.DAT")), 455u);
}

// A node that opened the file before a listing on another node deleted it (empty) must not
// write its topic into the deleted file.
TEST_F(TopicFileTest, AppendAfterTheFileWasDeletedLandsInTheNamedFile) {
  TopicFile adding = OpenTopics(dir_);
  ASSERT_TRUE(RemovedIfEmpty(dir_));
  ASSERT_TRUE(Entries().empty());

  ASSERT_TRUE(Appended(adding, Topic("Jane Doe", "Kept")));
  EXPECT_EQ(ReadFile("TOPICS.DAT"), Topic("Jane Doe", "Kept").Encode());
  EXPECT_EQ(CountOf(OpenTopics(dir_)), 1);
}

}  // namespace
}  // namespace pollwright
