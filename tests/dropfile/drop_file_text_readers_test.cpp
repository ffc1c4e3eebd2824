// The readers of the six classic line-oriented kinds: each takes exactly its lines, with its
// own conversions, and refuses a file that ends before a line it uses while letting lines it
// only skips be missing at the end.
#include <gtest/gtest.h>

#include "drop_file_expect.h"

namespace pollwright {
namespace {

const Lines kDorinfo = {
    "THE NIGHT OWL BBS",
    "JOHN",
    "SYSOP",
    "COM2",
    "19200 BAUD,N,8,1",
    " 0",
    "MARY",
    "O'BRIEN",
    "SPRINGFIELD, IL",
    "1",
    "30",
    "45",
    "-1",
};

TEST(DorinfoReader, Fields) {
  const CallerFields read = {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "1", "45"};
  ExpectReaderCases(
      DropFileKind::Dorinfo, kDorinfo,
      {
          {"as written", {}, read},
          {"graphics 2", {{10, "2"}}, {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "1", "45"}},
          {"graphics 0 stays", {{10, "0"}}, {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "0", "45"}},
          {"graphics 00 is above 0",
           {{10, "00"}},
           {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "1", "45"}},
          {"graphics empty stays", {{10, ""}}, {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "", "45"}},
          {"graphics -1 is below 0",
           {{10, "-1"}},
           {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "-1", "45"}},
          {"graphics with a high byte",
           {{10, "\xb0"}},
           {"MARY O'BRIEN", "19200 BAUD,N,8,1", "2", "1", "45"}},
          {"empty last name", {{8, ""}}, {"MARY ", "19200 BAUD,N,8,1", "2", "1", "45"}},
          {"local port", {{4, "COM0"}}, {"MARY O'BRIEN", "19200 BAUD,N,8,1", "0", "1", "45"}},
          {"empty port line", {{4, ""}}, {"MARY O'BRIEN", "19200 BAUD,N,8,1", "", "1", "45"}},
          {"lines used as read",
           {{5, " 2400 BAUD "}, {12, " 07"}},
           {"MARY O'BRIEN", " 2400 BAUD ", "2", "1", " 07"}},
      });
  ExpectShortFiles(DropFileKind::Dorinfo, kDorinfo,
                   {
                       {12, ""},
                       {11, "ends at line 11; line 12 (minutes left) is needed"},
                       {6, "ends at line 6; line 7 (first name) is needed"},
                       {3, "ends at line 3; line 4 (com port) is needed"},
                       {0, "is empty; line 4 (com port) is needed"},
                   });
}

const Lines kDoorSys = {
    "COM1:",
    "38400",
    "8",
    "1",
    "38400",
    "Y",
    "Y",
    "Y",
    "Y",
    "Mary O'Brien",
    "Springfield, IL",
    "217 555-0142",
    "217 555-0199",
    "BLUEMOON",
    "30",
    "142",
    "03/14/94",
    "2700",
    "45",
    "GR",
    "23",
    "Y",
    "1,2,3,4,5,6,7",
    "7",
    "12/31/99",
    "142",
    "Y",
    "0",
    "0",
    "0",
    "9999",
    "03/14/94",
    "C:\\BBS\\MSGS",
    "C:\\BBS\\FILES",
    "John Sysop",
    "Nighthawk",
    "00:05",
    "Y",
    "N",
    "Y",
    "7",
    "0",
    "01/01/94",
    "00:30",
    "12:00",
    "32768",
    "0",
    "0",
    "0",
    "None",
    "0",
    "0",
};

TEST(DoorSysReader, Fields) {
  ExpectReaderCases(
      DropFileKind::DoorSys, kDoorSys,
      {
          {"as written", {}, {"Mary O'Brien", "38400 Baud", "1", "1", "45"}},
          {"no graphics", {{20, "NG"}}, {"Mary O'Brien", "38400 Baud", "1", "", "45"}},
          {"graphics only when exactly GR",
           {{20, "gr"}},
           {"Mary O'Brien", "38400 Baud", "1", "", "45"}},
          {"graphics with a space", {{20, "GR "}}, {"Mary O'Brien", "38400 Baud", "1", "", "45"}},
          {"local", {{1, "COM0:"}}, {"Mary O'Brien", "38400 Baud", "0", "1", "45"}},
          {"port line too short", {{1, "COM"}}, {"Mary O'Brien", "38400 Baud", "", "1", "45"}},
          {"speed used as read", {{2, "2400"}}, {"Mary O'Brien", "2400 Baud", "1", "1", "45"}},
      });
  ExpectShortFiles(DropFileKind::DoorSys, kDoorSys,
                   {
                       {20, ""},
                       {19, "ends at line 19; line 20 (graphics) is needed"},
                       {12, "ends at line 12; line 19 (minutes left) is needed"},
                       {9, "ends at line 9; line 10 (user name) is needed"},
                   });
}

const Lines kInfoBbs = {
    "Mary O'Brien", "2400", "2", "1", "FALSE", "FALSE", "45", "TRUE", "FALSE",
};

TEST(InfoBbsReader, Fields) {
  ExpectReaderCases(
      DropFileKind::InfoBbs, kInfoBbs,
      {
          {"as written", {}, {"Mary O'Brien", "2400", "2", "1", "45"}},
          {"local", {{5, "TRUE"}}, {"Mary O'Brien", "2400", "0", "1", "45"}},
          {"local only when exactly TRUE", {{5, "True"}}, {"Mary O'Brien", "2400", "2", "1", "45"}},
          {"no graphics", {{8, "FALSE"}}, {"Mary O'Brien", "2400", "2", "", "45"}},
          {"graphics only when exactly TRUE",
           {{8, "TRUE "}},
           {"Mary O'Brien", "2400", "2", "", "45"}},
      });
  ExpectShortFiles(DropFileKind::InfoBbs, kInfoBbs,
                   {
                       {8, ""},
                       {7, "ends at line 7; line 8 (graphics) is needed"},
                       {4, "ends at line 4; line 5 (local flag) is needed"},
                   });
}

const Lines kCallinfo = {
    "MARY O'BRIEN",
    "3",
    "SPRINGFIELD, IL",
    "30",
    "45",
    "COLOR",
    "BLUEMOON",
    "142",
    "13:05",
    "2700",
    "03/14/94",
    "7",
    "0",
    "0",
    "0",
    "999",
    "9999",
    "217 555-0142",
    "12/31/99",
    "N",
    "Y",
    "Y",
    "1",
    "25",
    "0",
    "0",
    "ANSI",
    "REMOTE",
    "COM2",
    "19200",
    "N",
};

// The speed code is rounded, halves to even, before it is looked up: "2.5" becomes 2 and gives
// 1200 Baud, "3.5" becomes 4 and gives 2400 Baud. A number other than 1 to 4 is shown as its
// digits without " Baud", whatever its size, so it must not be forced into a fixed-width integer.
// Text without a number counts as 0.
TEST(CallinfReader, Fields) {
  const auto speed = [](const char* text) {
    return CallerFields{"MARY O'BRIEN", text, "2", "1", "45"};
  };
  ExpectReaderCases(
      DropFileKind::Callinf, kCallinfo,
      {
          {"as written", {}, speed("9600 Baud")},
          {"code 1", {{2, "1"}}, speed("300 Baud")},
          {"code 2", {{2, "2"}}, speed("1200 Baud")},
          {"code 4 is the slower", {{2, "4"}}, speed("2400 Baud")},
          {"code 5 stands for itself", {{2, "5"}}, speed("5")},
          {"code 2.5 rounds to even 2", {{2, "2.5"}}, speed("1200 Baud")},
          {"code 3.5 rounds to even 4", {{2, "3.5"}}, speed("2400 Baud")},
          {"leading spaces", {{2, "  3"}}, speed("9600 Baud")},
          {"text after the number", {{2, "3 (9600)"}}, speed("9600 Baud")},
          {"no number", {{2, "FAST"}}, speed("0")},
          {"empty", {{2, ""}}, speed("0")},
          {"negative", {{2, "-7"}}, speed("-7")},
          {"0.5 rounds to 0", {{2, "0.5"}}, speed("0")},
          {"beyond 16 bits", {{2, "40000"}}, speed("40000")},
          {"beyond 64 bits", {{2, "-123456789012345678901"}}, speed("-123456789012345678901")},
          {"mono", {{6, "MONO"}}, {"MARY O'BRIEN", "9600 Baud", "2", "", "45"}},
          {"mono only when exactly MONO",
           {{6, "mono"}},
           {"MARY O'BRIEN", "9600 Baud", "2", "1", "45"}},
          {"local", {{28, "LOCAL"}}, {"MARY O'BRIEN", "9600 Baud", "0", "1", "45"}},
          {"local whatever the port",
           {{28, "LOCAL"}, {29, "COM4"}},
           {"MARY O'BRIEN", "9600 Baud", "0", "1", "45"}},
          {"port is the last character",
           {{29, "COM14"}},
           {"MARY O'BRIEN", "9600 Baud", "4", "1", "45"}},
          {"empty port line", {{29, ""}}, {"MARY O'BRIEN", "9600 Baud", "", "1", "45"}},
      });
  ExpectShortFiles(DropFileKind::Callinf, kCallinfo,
                   {
                       {29, ""},
                       {28, "ends at line 28; line 29 (com port) is needed"},
                       {27, "ends at line 27; line 28 (local flag) is needed"},
                       {4, "ends at line 4; line 5 (minutes left) is needed"},
                   });
}

const Lines kSfDoors = {
    "142",         "MARY O'BRIEN", "BLUEMOON", "MARY", "2400", "2",     "45", "47100",
    "C:\\SFBBS\\", "TRUE",         "FALSE",    "30",   "0",    "1,2,3", "0",  "0",
};

TEST(SfDatReader, Fields) {
  ExpectReaderCases(
      DropFileKind::SfDat, kSfDoors,
      {
          {"as written", {}, {"MARY O'BRIEN", "2400 Baud", "2", "1", "45"}},
          {"no graphics", {{10, "FALSE"}}, {"MARY O'BRIEN", "2400 Baud", "2", "", "45"}},
          {"local speed", {{5, "0"}, {6, "0"}}, {"MARY O'BRIEN", "0 Baud", "0", "1", "45"}},
      });
  ExpectShortFiles(DropFileKind::SfDat, kSfDoors,
                   {
                       {10, ""},
                       {9, "ends at line 9; line 10 (graphics) is needed"},
                       {1, "ends at line 1; line 2 (user name) is needed"},
                   });
}

const Lines kChainTxt = {
    "142",
    "NIGHTHAWK",
    "Mary O'Brien",
    "",
    "34",
    "F",
    "0",
    "03/14/94",
    "80",
    "25",
    "30",
    "0",
    "0",
    "1",
    "1",
    "5400",
    "C:\\BBS\\GFILES\\",
    "C:\\BBS\\DATA\\",
    "NODE1.LOG",
    "38400",
    "2",
    "The Night Owl",
    "John Sysop",
    "47100",
    "300",
    "0",
    "0",
    "0",
    "0",
    "8N1",
    "38400",
    "1",
};

// Seconds are rounded first, halves to even, then divided by 60 with the remainder dropped toward
// zero: "119.5" becomes 120 and gives 2, "119.4" becomes 119 and gives 1, and "-150" gives -2. A
// result of zero or more has a space where the minus sign would stand, so "-59" gives " 0".
TEST(ChainTxtReader, Fields) {
  const auto minutes = [](const char* text) {
    return CallerFields{"Mary O'Brien", "38400 Baud", "2", "1", text};
  };
  ExpectReaderCases(
      DropFileKind::ChainTxt, kChainTxt,
      {
          {"as written", {}, minutes(" 90")},
          {"under a minute", {{16, "59"}}, minutes(" 0")},
          {"one minute", {{16, "60"}}, minutes(" 1")},
          {"negative", {{16, "-120"}}, minutes("-2")},
          {"negative under a minute", {{16, "-59"}}, minutes(" 0")},
          {"negative, remainder dropped", {{16, "-150"}}, minutes("-2")},
          {"fraction rounded to even first", {{16, "119.5"}}, minutes(" 2")},
          {"fraction rounded down", {{16, "119.4"}}, minutes(" 1")},
          {"no number", {{16, ""}}, minutes(" 0")},
          {"leading spaces", {{16, "  5400"}}, minutes(" 90")},
          {"graphics as read", {{14, "0"}}, {"Mary O'Brien", "38400 Baud", "2", "0", " 90"}},
      });
  ExpectShortFiles(DropFileKind::ChainTxt, kChainTxt,
                   {
                       {32, ""},
                       {31, ""},  // many BBS packages leave out the node line
                       {30, "ends at line 30; line 31 (speed) is needed"},
                       {20, "ends at line 20; line 21 (com port) is needed"},
                       {15, "ends at line 15; line 16 (seconds left) is needed"},
                   });
}

}  // namespace
}  // namespace pollwright
