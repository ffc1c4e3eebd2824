// The binary drop-file kind: a record taken apart by byte position, minutes as a 16-bit
// value, and a record too short for the fields it holds.
#include <gtest/gtest.h>

#include <string>

#include "drop_file_expect.h"

namespace pollwright {
namespace {

// Writes `text` at `position` (from 1).
void Put(std::string& record, std::size_t position, std::string_view text) {
  record.replace(position - 1, text.size(), text);
}

// A record as the BBS writes it, 128 bytes, with the minutes given as their two bytes.
std::string Record(char graphics, std::string_view speed, std::string_view name,
                   unsigned char minutesLow, unsigned char minutesHigh, char port) {
  std::string record(128, ' ');
  Put(record, 1, "-1 0-1 0");
  Put(record, 9, "-");
  Put(record, 10, "-1");
  record[11] = graphics;
  Put(record, 13, "N");
  Put(record, 14, "38400");
  Put(record, 19, speed);
  Put(record, 24, std::string("\x8e\x00", 2));  // user record number
  Put(record, 26, "MARY");
  Put(record, 41, "BLUEMOON");
  Put(record, 53, std::string("\x0c\x03", 2));
  Put(record, 55, std::string("\x05\x00", 2));
  Put(record, 57, "13:05");
  Put(record, 62, std::string("\x3c\x00", 2));
  Put(record, 85, name);
  record[109] = static_cast<char>(minutesLow);
  record[110] = static_cast<char>(minutesHigh);
  record[111] = '\x01';  // node
  Put(record, 113, "04:00");
  record[125] = port;
  return record;
}

TEST(PcboardReader, FieldsByPosition) {
  const struct {
    const char* name;
    std::string record;
    CallerFields expected;
  } cases[] = {
      {"as written",
       Record('Y', "9600 ", "MARY O'BRIEN", 45, 0, '2'),
       {"MARY O'BRIEN", "9600", "2", "1", "45"}},
      {"no graphics",
       Record('N', "9600 ", "MARY O'BRIEN", 45, 0, '2'),
       {"MARY O'BRIEN", "9600", "2", "", "45"}},
      {"graphics only for Y",
       Record('y', "9600 ", "MARY O'BRIEN", 45, 0, '2'),
       {"MARY O'BRIEN", "9600", "2", "", "45"}},
      {"five-digit speed",
       Record('Y', "14400", "MARY O'BRIEN", 45, 0, '2'),
       {"MARY O'BRIEN", "14400", "2", "1", "45"}},
      {"local",
       Record('Y', "LOCAL", "MARY O'BRIEN", 45, 0, '0'),
       {"MARY O'BRIEN", "LOCAL", "0", "1", "45"}},
      {"inner and leading spaces kept",
       Record('Y', " 2400", "MARY  ANN O'BRIEN", 45, 0, '1'),
       {"MARY  ANN O'BRIEN", " 2400", "1", "1", "45"}},
      {"full-width name",
       Record('Y', "2400 ", "MARY-ELIZABETH O'BRIENSKI", 45, 0, '1'),
       {"MARY-ELIZABETH O'BRIENSKI", "2400", "1", "1", "45"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFields(ReadPcboardRecord(c.record), c.expected);
    ExpectFields(ReadDropFileBytes(DropFileKind::Pcboard, c.record), c.expected);
  }
}

TEST(PcboardReader, MinutesAreTheWholeSixteenBitValue) {
  const struct {
    unsigned char low;
    unsigned char high;
    const char* expected;
  } cases[] = {
      {45, 0, "45"},         {0x2c, 0x01, "300"},  // both bytes count, low byte first: not 44
      {0xff, 0x7f, "32767"}, {0xf6, 0xff, "-10"},  // a signed value, as the BBS keeps it
      {0, 0, "0"},
  };
  for (const auto& c : cases) {
    const DropFileResult result =
        ReadPcboardRecord(Record('Y', "9600 ", "MARY O'BRIEN", c.low, c.high, '2'));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.fields.MinutesLeft, c.expected) << int{c.low} << " " << int{c.high};
  }
}

TEST(PcboardReader, RecordEndingEarly) {
  const std::string record = Record('Y', "9600 ", "MARY O'BRIEN", 45, 0, '2');
  const struct {
    std::size_t length;
    const char* error;
  } cases[] = {
      {127, ""},
      {126, ""},  // the last byte is not used
      {125, "is 125 bytes long; byte 126 (com port) is needed"},
      {110, "is 110 bytes long; bytes 110 to 111 (minutes left) are needed"},
      {100, "is 100 bytes long; bytes 85 to 109 (user name) are needed"},
      {11, "is 11 bytes long; byte 12 (graphics) is needed"},
      {0, "is empty; byte 12 (graphics) is needed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ExpectReadOrRefused(ReadPcboardRecord(record.substr(0, c.length)), c.error);
  }
}

}  // namespace
}  // namespace pollwright
