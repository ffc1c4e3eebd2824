// Encoding and decoding of the topic and vote records: fixed-width fields, cut to their width
// or filled with spaces on the right, no terminators.
#include "app/store/topic_records.h"

#include <algorithm>

namespace pollwright {
namespace {

// `text` cut to `width` bytes or filled up with spaces to it, appended to `out`.
void AppendField(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t kept = std::min(text.size(), width);
  out.append(text.substr(0, kept));
  out.append(width - kept, ' ');
}

// `field` set to the `width` bytes at `offset` of `bytes`; bytes past the end of `bytes` read
// as spaces. Reuses the field's storage.
void AssignField(std::string& field, std::string_view bytes, std::size_t offset,
                 std::size_t width) {
  field.assign(offset < bytes.size() ? bytes.substr(offset, width) : std::string_view());
  field.resize(width, ' ');
}

}  // namespace

std::string TopicRecord::Encode() const {
  std::string out;
  out.reserve(kSize);
  AppendField(out, CreatorName, kCreatorWidth);
  AppendField(out, TopicText, kTopicWidth);
  for (const std::string& choice : ChoiceText) AppendField(out, choice, kChoiceWidth);
  return out;
}

TopicRecord TopicRecord::Decode(std::string_view bytes) {
  TopicRecord record;
  record.DecodeFrom(bytes);
  return record;
}

void TopicRecord::DecodeFrom(std::string_view bytes) {
  AssignField(CreatorName, bytes, 0, kCreatorWidth);
  AssignField(TopicText, bytes, kCreatorWidth, kTopicWidth);
  std::size_t offset = kCreatorWidth + kTopicWidth;
  for (std::string& choice : ChoiceText) {
    AssignField(choice, bytes, offset, kChoiceWidth);
    offset += kChoiceWidth;
  }
}

void TopicRecord::DecodeTopicText(std::string_view bytes, std::string& text) {
  AssignField(text, bytes, kCreatorWidth, kTopicWidth);
}

std::string VoteRecord::Encode() const {
  std::string out;
  out.reserve(kSize);
  AppendField(out, VoterName, kNameWidth);
  out.push_back(ChoiceDigit);
  return out;
}

VoteRecord VoteRecord::Decode(std::string_view bytes) {
  VoteRecord record;
  AssignField(record.VoterName, bytes, 0, kNameWidth);
  record.ChoiceDigit = bytes.size() > kNameWidth ? bytes[kNameWidth] : ' ';
  return record;
}

}  // namespace pollwright
