// FEXIST over a real directory: exactly one ordinary file, wildcards, case.
#include "app/shared/file_exists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pollwright {
namespace {

namespace fs = std::filesystem;

class FileExistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fexist-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Node1");
    Touch("Node1/door.sys");
    Touch("Node1/DORINFO1.DEF");
    Touch("Node1/DORINFO2.DEF");
    Touch("Node1/.hidden.sys");
    fs::create_directories(dir_ / "Node1" / "chain.txt");  // a directory, not a file
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Touch(const char* name) { std::ofstream(dir_ / name) << "x"; }
  std::string Path(const char* rest) { return (dir_ / rest).string(); }

  fs::path dir_;
};

TEST_F(FileExistsTest, NamesExactlyOneOrdinaryFile) {
  const struct {
    const char* path;
    int expected;
  } cases[] = {
      {"Node1/door.sys", 1},     {"NODE1/DOOR.SYS", 1},      // matched without regard to case
      {"Node1/DORINFO1.DEF", 1}, {"Node1/DORINFO?.DEF", 0},  // two matches
      {"Node1/DORINFO*.DEF", 0}, {"Node1/DOOR.*", 1},       {"Node1/missing.sys", 0},
      {"Missing/door.sys", 0},   {"Node1/chain.txt", 0},  // a directory never matches
      {"Node1/.hidden.sys", 0},                           // nor does a hidden file
      {"Node1/*.sys", 1},                                 // the hidden one is not counted
      {"Node1/door.sy", 0},      {"Node1/door.sysx", 0},  // a plain name matches whole
      {"Node1/DOOR[.]SYS", 1},   {"Node1/DOOR\\.SYS", 1},  // brackets and escapes are read
      {"Node1/DORINFO[12].DEF", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FEXIST(Path(c.path)), c.expected) << c.path;
  }
  EXPECT_EQ(FEXIST(""), 0);
}

// A plain name is compared without regard to case against every entry, so names that differ
// only in case are two matches.
TEST_F(FileExistsTest, NamesDifferingOnlyInCaseAreTwo) {
  fs::create_directories(dir_ / "Twins");
  Touch("Twins/door.sys");
  Touch("Twins/DOOR.SYS");
  EXPECT_EQ(FEXIST(Path("Twins/door.sys")), 0);
  EXPECT_EQ(FEXIST(Path("Twins/Door.Sys")), 0);
  EXPECT_EQ(FEXIST(Path("TWINS/DOOR.SYS")), 0);
}

// A link counts as what it leads to: a link to a file is an ordinary file, a link to a
// directory or to nothing is not.
TEST_F(FileExistsTest, LinksCountAsWhatTheyLeadTo) {
  fs::create_directories(dir_ / "Links");
  Touch("Links/real.sys");
  fs::create_symlink(dir_ / "Links" / "real.sys", dir_ / "Links" / "link.sys");
  fs::create_symlink(dir_ / "Node1", dir_ / "Links" / "node.dir");
  fs::create_symlink(dir_ / "Links" / "gone.sys", dir_ / "Links" / "dangling.dat");
  const struct {
    const char* path;
    int expected;
  } cases[] = {
      {"Links/LINK.SYS", 1},      {"Links/*.sys", 0},  // the file and the link to it: two
      {"Links/node.dir", 0},      {"Links/*.dir", 0},
      {"Links/dangling.dat", 0},  {"Links/*.dat", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FEXIST(Path(c.path)), c.expected) << c.path;
  }
  EXPECT_EQ(FindOnlyFile(Path("Links/LINK.SYS")), dir_ / "Links" / "link.sys");
}

// A directory whose listing takes the system many reads: the match and a second one far down
// are both found, whichever read brings them.
TEST_F(FileExistsTest, SearchesListingsLongerThanOneRead) {
  fs::create_directories(dir_ / "Busy");
  const std::string filler(120, 'f');
  for (int i = 0; i < 200; ++i) {
    std::ofstream(dir_ / "Busy" / (filler + std::to_string(i) + ".dat")) << "x";
  }
  Touch("Busy/door.sys");
  EXPECT_EQ(FindOnlyFile(Path("BUSY/DOOR.SYS")), dir_ / "Busy" / "door.sys");
  EXPECT_EQ(FEXIST(Path("Busy/*199.dat")), 1);
  EXPECT_EQ(FEXIST(Path("Busy/*.dat")), 0);
  Touch("Busy/DOOR.SYS");
  EXPECT_EQ(FEXIST(Path("Busy/door.sys")), 0);
}

TEST_F(FileExistsTest, FindsTheOneFileWhereFexistSaysThereIsOne) {
  EXPECT_EQ(FindOnlyFile(Path("NODE1/DOOR.SYS")), dir_ / "Node1" / "door.sys");
  EXPECT_EQ(FindOnlyFile(Path("Node1/DOOR.*")), dir_ / "Node1" / "door.sys");
  EXPECT_EQ(FindOnlyFile(Path("Node1/DORINFO?.DEF")), std::nullopt);
  EXPECT_EQ(FindOnlyFile(Path("Node1/chain.txt")), std::nullopt);
}

}  // namespace
}  // namespace pollwright
