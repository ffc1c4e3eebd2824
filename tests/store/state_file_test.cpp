// The topic states' file: read when it is there (found without regard to case), changed under
// its lock and replaced whole, so changes made by several processes at once are all kept; a
// change that changes nothing writes nothing.
#include "app/store/state_file.h"

#include <gtest/gtest.h>

#include "tests/store/child_processes.h"
#include "tests/store/store_fixture.h"

namespace pollwright {
namespace {

using StateFileTest = testing::StoreDirectory;

// Marks topic n hidden through the locked update. Set takes a whole state, so the closed flag and
// closing time are copied over from the old one; otherwise hiding a topic would reopen it.
StoreError Hide(const std::filesystem::path& dir, int n) {
  return UpdateTopicStates(
      dir,
      [n](TopicStates& states) {
        states.Set(n, TopicState{true, states.Of(n).closed, states.Of(n).closesAt});
        // True tells the update that something changed and must be written; the first test returns
        // false and gets no file.
        return true;
      },
      std::nullopt);
}

TEST_F(StateFileTest, NoFileMeansNoStatesAndAChangeOfNothingCreatesNone) {
  StoreError error;
  const std::optional<TopicStates> states = ReadTopicStates(dir_, error);
  ASSERT_TRUE(states) << error.message;
  EXPECT_TRUE(states->topics.empty());
  const StoreError written = UpdateTopicStates(
      dir_, [](TopicStates&) { return false; }, std::nullopt);
  EXPECT_TRUE(written.ok) << written.message;
  EXPECT_TRUE(Entries().empty());
}

TEST_F(StateFileTest, AChangeIsReadBackAndLeavesOnlyTheFile) {
  ASSERT_TRUE(Hide(dir_, 4).ok);
  StoreError error;
  const std::optional<TopicStates> states = ReadTopicStates(dir_, error);
  ASSERT_TRUE(states) << error.message;
  EXPECT_TRUE(states->IsHidden(4));
  // The exact list also rules out a lock or temporary file left behind by the replacement.
  EXPECT_EQ(Entries(), std::vector<std::string>{"pollstate.txt"});
}

TEST_F(StateFileTest, FindsTheFileWhateverItsCaseAndKeepsItsName) {
  WriteFile("POLLSTATE.TXT", "2 closed\n");
  ASSERT_TRUE(Hide(dir_, 3).ok);
  EXPECT_EQ(Entries(), std::vector<std::string>{"POLLSTATE.TXT"});
  StoreError error;
  const std::optional<TopicStates> states = ReadTopicStates(dir_, error);
  ASSERT_TRUE(states);
  EXPECT_TRUE(states->Of(2).closed);
  EXPECT_TRUE(states->IsHidden(3));
}

// Each child hides a topic of its own, index 0 to 11 giving topics 1 to 12. A child that read the
// file before another's write and replaced it afterwards would drop that topic, and the loop over
// IsHidden would show which.
TEST_F(StateFileTest, ChangesMadeAtOnceByManyProcessesAreAllKept) {
  constexpr int kWriters = 12;
  const auto results = testing::RunChildrenTogether(
      kWriters, [this](int index) { return Hide(dir_, index + 1).ok ? 0 : 1; });
  for (const auto& result : results) EXPECT_EQ(result.exitCode, 0);
  StoreError error;
  const std::optional<TopicStates> states = ReadTopicStates(dir_, error);
  ASSERT_TRUE(states);
  for (int n = 1; n <= kWriters; ++n) EXPECT_TRUE(states->IsHidden(n)) << "topic " << n;
  EXPECT_TRUE(states->damaged.empty());
}

TEST_F(StateFileTest, AReplacedFileKeepsItsPermissions) {
  WriteFile("pollstate.txt", "1 closed\n");
  namespace fs = std::filesystem;
  // Group write is a bit that a common umask of 022 takes from a new file, so a replacement made
  // with default permissions would show up here.
  fs::permissions(Path("pollstate.txt"), fs::perms(0664));
  ASSERT_TRUE(Hide(dir_, 2).ok);
  EXPECT_EQ(fs::status(Path("pollstate.txt")).permissions(), fs::perms(0664));
  EXPECT_NE(ReadFile("pollstate.txt").find("1 closed\n2 hidden\n"), std::string::npos);
}

TEST_F(StateFileTest, AnUnreadableFileIsAnErrorNotAnEmptyState) {
  // A directory under the file's name makes reading fail for any user, whereas removed permission
  // bits would not stop root.
  std::filesystem::create_directory(Path("pollstate.txt"));
  StoreError error;
  EXPECT_FALSE(ReadTopicStates(dir_, error));
  EXPECT_NE(error.message.find("pollstate.txt"), std::string::npos);
}

}  // namespace
}  // namespace pollwright
