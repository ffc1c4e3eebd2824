// DOOR32.SYS: the caller's fields, and the connection it names as an open descriptor or as a
// local session.
#include <gtest/gtest.h>

#include "drop_file_expect.h"

namespace pollwright {
namespace {

// Every case starts from this one complete set of lines and either overwrites lines by their
// number, counted from 1, or cuts the end off, then compares the reader's result with the expected
// fields and descriptor. Inserting or reordering an entry would shift the numbers that the changes
// and the error texts below rely on.
const Lines kDoor32 = {
    "2", "5", "38400", "The Night Owl", "142", "Mary O'Brien", "Nighthawk", "30", "45", "1", "1",
};

TEST(Door32Reader, Fields) {
  // Holds the fields most cases leave alone, so only port and graphics vary; cases that change the
  // name, speed or minutes spell out all five.
  const auto line = [](const char* port, const char* graphics) {
    return CallerFields{"Mary O'Brien", "38400 Baud", port, graphics, "45"};
  };
  ExpectReaderCases(DropFileKind::Door32Sys, kDoor32,
                    {
                        {"telnet socket", {}, line("1", "1"), 5},
                        {"serial handle", {{1, "1"}, {2, "3"}}, line("1", "1"), 3},
                        {"handle 0 is a descriptor too", {{2, "0"}}, line("1", "1"), 0},
                        {"local", {{1, "0"}, {2, "0"}}, line("0", "1")},
                        {"local with a handle", {{1, "0"}, {2, "7"}}, line("0", "1")},
                        // Still a remote caller, on no descriptor the file names.
                        {"negative handle", {{2, "-1"}}, line("1", "1")},
                        {"handle not a number", {{2, "SOCKET"}}, line("1", "1")},
                        {"unknown comm type", {{1, "3"}}, line("0", "1")},
                        {"empty comm type", {{1, ""}}, line("0", "1")},
                        {"padded numbers", {{1, " 2"}, {2, " 9 "}}, line("1", "1"), 9},
                        {"emulation ASCII", {{10, "0"}}, line("1", "0"), 5},
                        {"emulation AVATAR", {{10, "2"}}, line("1", "2"), 5},
                        {"emulation RIP", {{10, "3"}}, line("1", "1"), 5},
                        {"emulation MaxGraphics", {{10, "4"}}, line("1", "1"), 5},
                        {"real name, not the alias",
                         {{6, "MARY O'BRIEN"}, {7, "Mo"}},
                         {"MARY O'BRIEN", "38400 Baud", "1", "1", "45"},
                         5},
                        {"speed and minutes as read",
                         {{3, "115200"}, {9, " 12"}},
                         {"Mary O'Brien", "115200 Baud", "1", "1", " 12"},
                         5},
                    });
  ExpectShortFiles(DropFileKind::Door32Sys, kDoor32,
                   {
                       {10, ""},  // the node line is not used
                       {9, "ends at line 9; line 10 (emulation) is needed"},
                       {5, "ends at line 5; line 6 (real name) is needed"},
                       {1, "ends at line 1; line 2 (comm handle) is needed"},
                   });
}

// Eight lines still include comm type 2 and handle 5, so a descriptor could be taken before the
// missing minutes line is noticed; a refused result must not carry it. ExpectShortFiles does not
// compare the descriptor, hence the separate test.
TEST(Door32Reader, ShortFileNamesNoDescriptor) {
  const DropFileResult result = ReadLines(DropFileKind::Door32Sys, FirstLines(kDoor32, 8));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.lineDescriptor, std::nullopt);
}

}  // namespace
}  // namespace pollwright
