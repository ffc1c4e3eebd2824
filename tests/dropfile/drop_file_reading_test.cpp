// The file side of reading a drop file: the binary record from a real file, a file that ends
// early or is missing reported with its name, and the file closed once read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drop_file_expect.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own, named from the process id and the test's name,
// so parallel runs stay apart. Tests write lower-case names and mostly read them back by an
// upper-case path.
class DropFileReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dropfile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a directory left by a run that never reached TearDown could
    // otherwise lend its files to this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "node3");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const char* name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, so the bytes are on file before
    // a test reads them. Binary mode keeps CR LF and Ctrl-Z as given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // The directory iterator holds a descriptor itself and counts it, in each call alike, so compare
  // two results and don't rely on one alone.
  static std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
  }

  fs::path dir_;
};

// A record as the BBS writes it: 128 bytes, 300 minutes left, port 1.
std::string PcboardRecord() {
  // Offsets here count from 0, while the error messages count bytes from 1: offset 84 is byte 85.
  std::string record(128, ' ');
  record.replace(0, 11, "-1 0-1 0 -1");
  record[11] = 'Y';
  record.replace(13, 5, "38400");
  record.replace(18, 5, "9600 ");
  record.replace(25, 4, "MARY");
  record.replace(84, 12, "MARY O'BRIEN");
  // Low byte first: 0x2c + 0x01 * 256 = 44 + 256 = 300 minutes.
  record[109] = '\x2c';
  record[110] = '\x01';
  record[111] = '\x01';
  record[125] = '1';
  return record;
}

TEST_F(DropFileReadingTest, BinaryRecordFromAFile) {
  Write("node3/pcboard.sys", PcboardRecord());
  ExpectFields(ReadDropFile(DropFileKind::Pcboard, dir_ / "NODE3" / "PCBOARD.SYS"),
               {"MARY O'BRIEN", "9600", "1", "1", "300"});
}

TEST_F(DropFileReadingTest, FileEndingEarlyNamesTheFileAndTheLine) {
  Write("node3/door.sys",
        "COM1:\r\n38400\r\n8\r\n1\r\n38400\r\nY\r\nY\r\nY\r\nY\r\n"
        "Mary O'Brien\r\nSpringfield, IL\r\n217 555-0142\r\n");
  const fs::path path = dir_ / "NODE3" / "DOOR.SYS";
  const DropFileResult result = ReadDropFile(DropFileKind::DoorSys, path);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, path.string() + " ends at line 12; line 19 (minutes left) is needed");

  // The name's letters end at byte 96, yet 100 bytes are refused, because the field has to be
  // there up to byte 109.
  Write("node3/pcboard.sys", PcboardRecord().substr(0, 100));
  const fs::path record = dir_ / "NODE3" / "PCBOARD.SYS";
  EXPECT_EQ(ReadDropFile(DropFileKind::Pcboard, record).error,
            record.string() + " is 100 bytes long; bytes 85 to 109 (user name) are needed");
}

// A line longer than one read puts the lines the reader needs in a later read, and the lines
// after the last one it needs are left unread without changing what it takes.
TEST_F(DropFileReadingTest, LinesReadAcrossSeveralReads) {
  const std::string lines1To10 =
      "COM2:\r\n19200\r\n8\r\n1\r\n19200\r\nY\r\nY\r\nY\r\nY\r\nMary O'Brien\r\n";
  const std::string lines12To18 = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";
  Write("node3/door.sys", lines1To10 + std::string(9000, 'x') + "\r\n" + lines12To18 +
                              "45\r\nGR\r\n" + std::string(9000, 'y') + "\r\n");
  ExpectFields(ReadDropFile(DropFileKind::DoorSys, dir_ / "NODE3" / "DOOR.SYS"),
               {"Mary O'Brien", "19200 Baud", "2", "1", "45"});
  // The last line the reader needs without its line end, at the very end of the file.
  Write("node3/door.sys", lines1To10 + std::string(9000, 'x') + "\r\n" + lines12To18 +
                              "45\r\nGR\r");
  ExpectFields(ReadDropFile(DropFileKind::DoorSys, dir_ / "NODE3" / "DOOR.SYS"),
               {"Mary O'Brien", "19200 Baud", "2", "1", "45"});
}

TEST_F(DropFileReadingTest, CtrlZEndsTheFile) {
  // Everything after the Ctrl-Z is not part of the text, so line 12 is missing.
  Write("node3/dorinfo1.def",
        "BBS\r\nJOHN\r\nSYSOP\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\nMARY\r\n"
        "O'BRIEN\r\nSPRINGFIELD\r\n1\r\n30\r\n\x1a"
        "45\r\n");
  const fs::path path = dir_ / "NODE3" / "DORINFO1.DEF";
  EXPECT_EQ(ReadDropFile(DropFileKind::Dorinfo, path).error,
            path.string() + " ends at line 11; line 12 (minutes left) is needed");
}

TEST_F(DropFileReadingTest, MissingOrUnreadableFile) {
  const fs::path missing = dir_ / "NODE3" / "CHAIN.TXT";
  const DropFileResult result = ReadDropFile(DropFileKind::ChainTxt, missing);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, missing.string() + " not found");

  // The path is found but yields no bytes, which must be told apart from "not found". The reason
  // after the colon is left unchecked.
  fs::create_directories(dir_ / "node3" / "door32.sys");  // a directory, not a file
  const fs::path directory = dir_ / "NODE3" / "DOOR32.SYS";
  const DropFileResult unreadable = ReadDropFile(DropFileKind::Door32Sys, directory);
  EXPECT_FALSE(unreadable.ok);
  EXPECT_EQ(unreadable.error.rfind(directory.string() + " cannot be read: ", 0), 0u)
      << unreadable.error;
}

TEST_F(DropFileReadingTest, FileIsClosedOnceRead) {
  Write("node3/door32.sys", "2\n5\n38400\nBBS\n1\nMary\nMo\n30\n45\n1\n1\n");
  Write("node3/short.sys", "2\n5\n");
  const std::size_t before = OpenDescriptors();
  EXPECT_TRUE(ReadDropFile(DropFileKind::Door32Sys, dir_ / "node3" / "door32.sys").ok);
  // The refused file matters as much as the good one: a descriptor kept on the error path would
  // show in the count.
  EXPECT_FALSE(ReadDropFile(DropFileKind::Door32Sys, dir_ / "node3" / "short.sys").ok);
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace pollwright
