// The topic and vote records byte for byte: fields filled with spaces, cut to their widths,
// and short buffers read with spaces in place of the missing bytes.
#include "app/store/topic_records.h"
#include "app/shared/padded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pollwright {
namespace {

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST(TopicRecordTest, EncodesFieldsAtTheirOffsetsFilledWithSpaces) {
  TopicRecord record;
  record.CreatorName = "Jane Doe";
  // Leading spaces are part of the field and must survive. The text is 15 bytes long, so 50 spaces
  // fill it up to 65.
  record.TopicText = "  Best pizza?  ";
  record.ChoiceText = {"Cheese", "Pepperoni", "Mushroom", "", "", ""};

  const std::string bytes = record.Encode();

  ASSERT_EQ(bytes.size(), 455u);
  // The layout is 30 bytes of creator, 65 of text and six choices of 60: 30 + 65 + 360 = 455.
  // Choice i, from 0, therefore starts at 95 + 60 * i.
  EXPECT_EQ(bytes.substr(0, 30), "Jane Doe" + Spaces(22));
  EXPECT_EQ(bytes.substr(30, 65), "  Best pizza?  " + Spaces(50));
  EXPECT_EQ(bytes.substr(95, 60), "Cheese" + Spaces(54));
  EXPECT_EQ(bytes.substr(155, 60), "Pepperoni" + Spaces(51));
  EXPECT_EQ(bytes.substr(215, 60), "Mushroom" + Spaces(52));
  EXPECT_EQ(bytes.substr(275), Spaces(180)) << "choices 4 to 6 empty";
}

TEST(TopicRecordTest, CutsEachFieldToItsWidth) {
  TopicRecord record;
  record.CreatorName = std::string(35, 'N');
  // The byte right at the edge differs from its neighbours: "x" is the 65th and must be kept, "y"
  // the 66th and must go. The choices use "#" as their 60th byte in the same way.
  record.TopicText = std::string(64, 'T') + "xyz";
  for (int i = 0; i < TopicRecord::kChoices; ++i) {
    record.ChoiceText[i] = std::string(59, static_cast<char>('a' + i)) + "#overflow";
  }

  const std::string bytes = record.Encode();

  ASSERT_EQ(bytes.size(), 455u);
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, 'N'));
  EXPECT_EQ(bytes.substr(30, 65), std::string(64, 'T') + "x");
  for (int i = 0; i < TopicRecord::kChoices; ++i) {
    EXPECT_EQ(bytes.substr(95 + 60 * i, 60), std::string(59, static_cast<char>('a' + i)) + "#");
  }
}

TEST(TopicRecordTest, DecodeKeepsEveryByteAndRoundTrips) {
  std::string bytes;
  // Runs through all 256 byte values, zero and those above 127 included, so a decode that stopped
  // at a zero byte or trimmed spaces would fail the round trip.
  for (int i = 0; i < 455; ++i) bytes.push_back(static_cast<char>(i % 256));

  const TopicRecord record = TopicRecord::Decode(bytes);

  EXPECT_EQ(record.CreatorName, bytes.substr(0, 30));
  EXPECT_EQ(record.TopicText, bytes.substr(30, 65));
  EXPECT_EQ(record.ChoiceText[5], bytes.substr(395, 60));
  EXPECT_EQ(record.Encode(), bytes);
}

TEST(TopicRecordTest, ShortBufferReadsMissingBytesAsSpaces) {
  // The buffer ends inside the topic text: 30 bytes of creator and 10 of the 65 text bytes.
  // Everything after that must read as spaces, and the choices as not in use.
  const std::string present = "Jane Doe" + Spaces(22) + "Half a top";  // 40 bytes
  const TopicRecord record = TopicRecord::Decode(present);

  EXPECT_EQ(record.CreatorName, "Jane Doe" + Spaces(22));
  EXPECT_EQ(record.TopicText, "Half a top" + Spaces(55));
  for (const std::string& choice : record.ChoiceText) {
    EXPECT_EQ(choice, Spaces(60));
    EXPECT_FALSE(FieldInUse(choice));
  }
  EXPECT_EQ(TopicRecord::Decode("").Encode(), Spaces(455));
}

TEST(TopicRecordTest, DecodingIntoAUsedRecordLeavesNothingOfTheOldOne) {
  TopicRecord record = TopicRecord::Decode(std::string(455, 'x'));
  // Makes the field longer than its 65 bytes, so a decode that only wrote over the old bytes in
  // place would leave the extra ones behind.
  record.TopicText += "grown past the field";

  record.DecodeFrom("Jane Doe");

  EXPECT_EQ(record.Encode(), "Jane Doe" + Spaces(447));
  EXPECT_EQ(record.TopicText, Spaces(65));
  EXPECT_EQ(record.ChoiceText[5], Spaces(60));
}

// Names keep leading spaces and are cut at 30 bytes; the digit is always the 31st byte, even after
// an empty name.
TEST(VoteRecordTest, EncodesNameAndDigit) {
  const struct {
    std::string name;
    std::string stored;
  } cases[] = {
      {"Jane Doe", "Jane Doe" + Spaces(22)},
      {" Jane Doe", " Jane Doe" + Spaces(21)},
      {std::string(35, 'x'), std::string(30, 'x')},
      {"", Spaces(30)},
  };
  for (const auto& c : cases) {
    const std::string bytes = VoteRecord{c.name, '3'}.Encode();
    EXPECT_EQ(bytes, c.stored + "3") << "name [" << c.name << "]";
  }
}

TEST(VoteRecordTest, DecodesFullAndShortRecords) {
  const VoteRecord full = VoteRecord::Decode("Jane Doe" + Spaces(22) + "6");
  EXPECT_EQ(full.VoterName, "Jane Doe" + Spaces(22));
  EXPECT_EQ(full.ChoiceDigit, '6');

  // Only 18 of the 31 bytes are there. The missing digit reads as a space, which names no choice.
  const VoteRecord partial = VoteRecord::Decode("Jane Doe" + Spaces(10));
  EXPECT_EQ(partial.VoterName, "Jane Doe" + Spaces(22));
  EXPECT_EQ(partial.ChoiceDigit, ' ');
}

TEST(FieldInUseTest, OnlySpacesIsEmpty) {
  EXPECT_FALSE(FieldInUse(""));
  EXPECT_FALSE(FieldInUse(Spaces(60)));
  // One byte at the very end is enough, so the whole field has to be looked at.
  EXPECT_TRUE(FieldInUse(Spaces(59) + "x"));
  // Only the space counts as filling; a zero byte is content.
  EXPECT_TRUE(FieldInUse(std::string(1, '\0')));
}

}  // namespace
}  // namespace pollwright
