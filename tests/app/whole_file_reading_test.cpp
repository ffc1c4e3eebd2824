// The door's own files read whole by a name that ignores case: the file as spelt is taken at
// once and preferred, another case is found, and a file that is not there says so.
#include "app/shared/whole_file_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/shared/case_insensitive_path.h"
#include "support/door_process.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "Node1");
    files_.Write("Node1/door.sys", "lower");
    files_.Write("Node1/DOOR.SYS", "upper");
    files_.Write("Node1/Title.Dat", "title");
  }

  testing::DoorDirectory files_{"whole-file"};
  const fs::path dir_ = files_.Path();
};

TEST_F(WholeFileTest, TheFileAsSpeltIsPreferredAndAnotherCaseIsFound) {
  const struct {
    const char* path;
    const char* bytes;
  } cases[] = {
      {"Node1/door.sys", "lower"},  {"Node1/DOOR.SYS", "upper"},  // each exact one wins
      {"NODE1/TITLE.DAT", "title"}, {"node1/title.dat", "title"},  // directory and name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadWholeFileIgnoringCase(dir_ / c.path), c.bytes) << c.path;
  }
  EXPECT_EQ(FindPathIgnoringCase(dir_ / "Node1" / "DOOR.SYS"), dir_ / "Node1" / "DOOR.SYS");
  EXPECT_EQ(FindPathIgnoringCase(dir_ / "NODE1" / "title.dat"), dir_ / "Node1" / "Title.Dat");
}

TEST_F(WholeFileTest, AMissingFileOrADirectoryIsNothingWithTheReason) {
  errno = 0;
  EXPECT_EQ(ReadWholeFileIgnoringCase(dir_ / "Node1" / "missing.dat"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(ReadWholeFileIgnoringCase(dir_ / "Missing" / "title.dat"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(ReadWholeFileIgnoringCase(dir_ / "NODE1"), std::nullopt);
  EXPECT_EQ(errno, EISDIR);
}

}  // namespace
}  // namespace pollwright
