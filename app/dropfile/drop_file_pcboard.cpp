// The reader of the binary drop-file kind: a fixed-layout record at the start of the file,
// taken apart by byte position (position 1 is the first byte).
#include "app/dropfile/drop_file_readers.h"

#include <cstdint>

#include "app/shared/padded_text.h"

namespace pollwright {
namespace {

// A field of the record: first position and length.
struct RecordField {
  std::size_t position;
  std::size_t length;
  const char* what;
};

constexpr RecordField kGraphics{12, 1, "graphics"};
constexpr RecordField kSpeed{19, 5, "speed"};
constexpr RecordField kUserName{85, 25, "user name"};
constexpr RecordField kMinutesLeft{110, 2, "minutes left"};
constexpr RecordField kComPort{126, 1, "com port"};
constexpr RecordField kFieldsInOrder[] = {kGraphics, kSpeed, kUserName, kMinutesLeft, kComPort};

std::string_view FieldBytes(std::string_view record, const RecordField& field) {
  return record.substr(field.position - 1, field.length);
}

// The minutes left are a signed 16-bit integer, low byte first.
std::string MinutesText(std::string_view bytes) {
  const auto low = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]));
  const auto high = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[1]));
  const auto minutes = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  return std::to_string(minutes);
}

std::string Shortfall(std::size_t size, const RecordField& field) {
  const std::string where =
      size == 0 ? "is empty; " : "is " + std::to_string(size) + " bytes long; ";
  const std::string last = std::to_string(field.position + field.length - 1);
  if (field.length == 1) return where + "byte " + last + " (" + field.what + ") is needed";
  return where + "bytes " + std::to_string(field.position) + " to " + last + " (" + field.what +
         ") are needed";
}

}  // namespace

DropFileResult ReadPcboardRecord(std::string_view bytes) {
  for (const RecordField& field : kFieldsInOrder) {
    if (bytes.size() < field.position + field.length - 1) {
      return DropFileResult::Failure(Shortfall(bytes.size(), field));
    }
  }
  const std::string_view record = bytes.substr(0, kPcboardRecordSize);
  CallerFields fields;
  fields.GraphicsFlag = FieldBytes(record, kGraphics) == "Y" ? "1" : "";
  fields.BaudText = WithoutTrailingSpaces(FieldBytes(record, kSpeed));
  fields.UserName = WithoutTrailingSpaces(FieldBytes(record, kUserName));
  fields.MinutesLeft = MinutesText(FieldBytes(record, kMinutesLeft));
  fields.ComPort = std::string(FieldBytes(record, kComPort));
  return DropFileResult::Success(std::move(fields));
}

}  // namespace pollwright
