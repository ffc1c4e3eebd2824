// The two record layouts of the poll's data files, as pure codecs: TopicRecord (455 bytes) and
// VoteRecord (31 bytes), fixed-width fields filled with spaces on the right.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pollwright {

struct TopicRecord {
  static constexpr std::size_t kSize = 455;
  static constexpr std::size_t kCreatorWidth = 30;
  static constexpr std::size_t kTopicWidth = 65;
  static constexpr std::size_t kChoiceWidth = 60;
  static constexpr int kChoices = 6;

  // Always held at full field width (cut or filled with spaces by Encode/Decode callers'
  // helpers); Decode gives full-width fields.
  std::string CreatorName;
  std::string TopicText;
  std::array<std::string, kChoices> ChoiceText;

  // The 455 bytes of the record: each field cut to its width or filled with spaces.
  std::string Encode() const;
  // Reads a record from up to 455 bytes; missing bytes read as spaces.
  static TopicRecord Decode(std::string_view bytes);
  // The same into this record, reusing the fields' storage: reading many topics one after
  // another into one record allocates nothing after the first.
  void DecodeFrom(std::string_view bytes);
  // The topic text alone of a record read from up to 455 bytes, into `text` (its storage
  // reused): what a listing of the topics shows of each.
  static void DecodeTopicText(std::string_view bytes, std::string& text);
};

struct VoteRecord {
  static constexpr std::size_t kSize = 31;
  static constexpr std::size_t kNameWidth = 30;

  std::string VoterName;  // full 30-byte field
  char ChoiceDigit = ' ';

  std::string Encode() const;
  static VoteRecord Decode(std::string_view bytes);
};

}  // namespace pollwright
