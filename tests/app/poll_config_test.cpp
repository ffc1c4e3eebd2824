// Reading "pollcfg.dat": three lines, either line end, clear errors naming the directory when
// short or missing.
#include "app/poll_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Each test writes a configuration file as raw bytes, reads it back with ReadPollConfig and checks
// either the three fields or the error text. The fixture gives it a directory named after the
// process id, so test processes running at once do not share files, and removes it afterwards.
// Write uses binary mode to keep the line ends exactly as given, and its temporary stream is
// closed before the path is returned.
class PollConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pollcfg-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& bytes) {
    const fs::path p = dir_ / "pollcfg.dat";
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

// Lines after the third are ignored, and empty second and third lines are valid. Only the path is
// upper-cased, and its byte 0x84 must come through unchanged.
TEST_F(PollConfigTest, ReadsThreeLinesAndUpperCasesTheDropFilePath) {
  const struct {
    const char* bytes;
    const char* name;
    const char* line;
    const char* drop;
  } cases[] = {
      {"JOHN SYSOP\r\nWelcome!\r\nc:\\bbs\\door.sys\r\nignored\r\n", "JOHN SYSOP", "Welcome!",
       "C:\\BBS\\DOOR.SYS"},
      {"Jo\nLine two\n/sbbs/node1/door.sys\n", "Jo", "Line two", "/SBBS/NODE1/DOOR.SYS"},
      {"Jo\r\n\r\n\r\n", "Jo", "", ""},                              // local mode
      {"Jo\r\nx\r\n/bbs/\x84nd.sys", "Jo", "x", "/BBS/\x84ND.SYS"},  // no last line end
  };
  for (const auto& c : cases) {
    const PollConfigResult r = ReadPollConfig(Write(c.bytes));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.config.TitleName, c.name);
    EXPECT_EQ(r.config.TitleLine, c.line);
    EXPECT_EQ(r.config.DropFilePath, c.drop);
  }
}

// A final line end does not begin another line: "Jo\r\nLine\r\n" counts as two lines and fails,
// while "Jo\r\n\r\n\r\n" has three and is accepted.
TEST_F(PollConfigTest, ShortOrMissingFileIsReportedByName) {
  for (const char* bytes : {"", "Jo\r\n", "Jo\r\nLine\r\n"}) {
    const PollConfigResult r = ReadPollConfig(Write(bytes));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("pollcfg.dat"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("three"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("\" in " + dir_.string() + " "), std::string::npos) << r.error;
  }
  const PollConfigResult missing = ReadPollConfig(dir_ / "absent" / "pollcfg.dat");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("pollcfg.dat"), std::string::npos);
  EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
  // A missing file has a colon after the directory, followed by the system's reason; a short file
  // has a space there.
  EXPECT_NE(missing.error.find("\" in " + (dir_ / "absent").string() + ": "), std::string::npos)
      << missing.error;
}

}  // namespace
}  // namespace pollwright
