// Recognising the drop-file kind from the upper-case path: the order of the tests, the last
// match winning, and the binary kind taken only by the file's own name.
#include <gtest/gtest.h>

#include "app/dropfile/drop_file.h"

namespace pollwright {
namespace {

TEST(DropFileRecognition, KindFromPath) {
  const struct {
    const char* path;
    DropFileKind expected;
  } cases[] = {
      {"C:\\BBS\\DORINFO1.DEF", DropFileKind::Dorinfo},
      {"C:\\BBS\\NODE2\\DORINFO2.DEF", DropFileKind::Dorinfo},
      {"C:\\BBS\\DOOR.SYS", DropFileKind::DoorSys},
      {"/SBBS/NODE1/DOOR.SYS", DropFileKind::DoorSys},
      {"C:\\BBS\\INFO.BBS", DropFileKind::InfoBbs},
      {"C:\\BBS\\INFO.BBS.OLD", DropFileKind::None},     // INFO.BBS must end the path
      {"C:\\BBS\\CALLINFO.BBS", DropFileKind::Callinf},  // ends in INFO.BBS, the later test wins
      {"C:\\SF\\DOORS.DAT", DropFileKind::SfDat},
      {"C:\\BBS\\SFDATA\\X.DAT", DropFileKind::SfDat},
      {"C:\\DATA.DAT\\SF", DropFileKind::SfDat},  // either order
      {"C:\\BBS\\SFDOORS.TXT", DropFileKind::None},
      {"C:\\BBS\\DOORS.DAT", DropFileKind::None},
      {"C:\\WWIV\\CHAIN.TXT", DropFileKind::ChainTxt},
      {"C:\\PCB\\PCBOARD.SYS", DropFileKind::Pcboard},
      {"/BBS/NODE1/DOOR32.SYS", DropFileKind::Door32Sys},
      {"C:\\BBS\\DOOR.TXT", DropFileKind::None},
      {"", DropFileKind::None},
      // Later tests override earlier ones.
      {"C:\\DORINFO\\DOOR.SYS", DropFileKind::DoorSys},
      {"C:\\SF\\DORINFO1.DAT", DropFileKind::SfDat},
      {"C:\\DOOR.SYS\\CHAIN.TXT", DropFileKind::ChainTxt},
      {"C:\\CHAIN.TXT\\PCBOARD.SYS", DropFileKind::Pcboard},
      {"C:\\PCBOARD\\PCBOARD.SYS", DropFileKind::Pcboard},
      {"C:\\PCBOARD\\DOOR32.SYS", DropFileKind::Door32Sys},
      {"C:\\SFDATA.DAT\\DOOR32.SYS", DropFileKind::Door32Sys},
      // The binary kind only when the file's own name says so: a DOOR.SYS under a directory
      // of that BBS stays a DOOR.SYS, whichever separator the path uses.
      {"C:\\PCBOARD\\DOOR.SYS", DropFileKind::DoorSys},
      {"/HOME/PCBOARD/NODE1/DOOR.SYS", DropFileKind::DoorSys},
      {"C:\\PCBOARD\\CHAIN.TXT", DropFileKind::ChainTxt},
      {"C:\\PCBOARD\\NODE1\\README", DropFileKind::None},
      {"PCBOARD.SYS", DropFileKind::Pcboard},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecogniseDropFile(c.path), c.expected) << c.path;
  }
}

}  // namespace
}  // namespace pollwright
