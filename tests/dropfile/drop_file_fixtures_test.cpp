// Reading drop files as BBS software leaves them: full-length files with CR LF or LF-only
// lines, found by their upper-case path whatever the case of the names on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "drop_file_expect.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(POLLWRIGHT_SOURCE_DIR) / "tests" / "dropfile" / "fixtures";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DropFileFixtures, ReadThroughTheUpperCasePath) {
  const struct {
    const char* upperPath;  // as the configuration names it, below the fixtures
    const char* onDisk;
    DropFileKind kind;
    const char* lineEnd;
    CallerFields expected;
    std::optional<int> descriptor;
  } cases[] = {
      {"DORINFO/DORINFO1.DEF",
       "dorinfo/DORINFO1.DEF",
       DropFileKind::Dorinfo,
       "\r\n",
       {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "1", "45"},
       {}},
      {"NODE1/DOOR.SYS",
       "node1/door.sys",
       DropFileKind::DoorSys,
       "\r\n",
       {"Mary O'Brien", "38400 Baud", "1", "1", "45"},
       {}},
      {"LINUX/DOOR.SYS",
       "linux/door.sys",
       DropFileKind::DoorSys,
       "\n",
       {"Sam Kowalski", "115200 Baud", "0", "", "120"},
       {}},
      {"INFO/INFO.BBS",
       "info/INFO.BBS",
       DropFileKind::InfoBbs,
       "\r\n",
       {"Mary O'Brien", "9600", "1", "1", "60"},
       {}},
      {"CALLINFO/CALLINFO.BBS",
       "callinfo/callinfo.bbs",
       DropFileKind::Callinf,
       "\r\n",
       {"MARY O'BRIEN", "2400 Baud", "2", "1", "45"},
       {}},
      {"SF/SFDOORS.DAT",
       "sf/SFDOORS.DAT",
       DropFileKind::SfDat,
       "\r\n",
       {"MARY O'BRIEN", "2400 Baud", "2", "1", "45"},
       {}},
      {"CHAIN/CHAIN.TXT",
       "chain/chain.txt",
       DropFileKind::ChainTxt,
       "\n",
       {"Mary O'Brien", "38400 Baud", "1", "1", " 90"},
       {}},
      {"CHAIN32/CHAIN.TXT",
       "chain32/CHAIN.TXT",
       DropFileKind::ChainTxt,
       "\r\n",
       {"Mary O'Brien", "14400 Baud", "2", "1", " 59"},
       {}},
      {"DOOR32/DOOR32.SYS",
       "door32/door32.sys",
       DropFileKind::Door32Sys,
       "\n",
       {"Mary O'Brien", "38400 Baud", "1", "1", "45"},
       5},
      {"LOCAL32/DOOR32.SYS",
       "local32/DOOR32.SYS",
       DropFileKind::Door32Sys,
       "\r\n",
       {"John Sysop", "0 Baud", "0", "1", "1440"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.upperPath);
    // The fixture really is written as the case says (and survived the checkout unchanged).
    const std::string bytes = FileBytes(kFixtures / c.onDisk);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("\r\n") != std::string::npos, std::string(c.lineEnd) == "\r\n");
    ExpectFields(ReadDropFile(c.kind, kFixtures / c.upperPath), c.expected, c.descriptor);
  }
}

TEST(DropFileFixtures, DoorSysUnderABinaryKindDirectoryKeepsThePasswordPrivate) {
  // This DOOR.SYS holds its password line where the binary record keeps the caller's name.
  const fs::path upperPath = kFixtures / "PCBOARD" / "DOOR.SYS";
  ASSERT_EQ(FileBytes(kFixtures / "pcboard" / "DOOR.SYS").substr(84, 9), "SWORDFISH");
  std::string upper = upperPath.string();
  const DropFileKind kind = RecogniseDropFile(upper.substr(upper.find("/PCBOARD/")));
  ASSERT_EQ(kind, DropFileKind::DoorSys);
  const DropFileResult result = ReadDropFile(kind, upperPath);
  ExpectFields(result, {"Ann Lee", "2400 Baud", "2", "1", "30"});
  EXPECT_EQ(result.fields.UserName.find("SWORDFISH"), std::string::npos);
}

}  // namespace
}  // namespace pollwright
