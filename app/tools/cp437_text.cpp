// Code page 437 to UTF-8 through the console's glyph table, and measuring UTF-8 text.
#include "app/tools/cp437_text.h"

#include <cstdint>

#include "app/shared/padded_text.h"
#include "app/store/topic_records.h"
#include "charset/cp437_utf8.h"

namespace pollwright {
namespace {

// Turns record fields into UTF-8 and measures, cuts and pads UTF-8 by characters instead of bytes.
// Counting and cutting both rest on one test: a byte of the form 10xxxxxx continues a character,
// so C3 A9 counts once.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string FieldAsUtf8(std::string_view field) {
  std::string out;
  for (const char byte : WithoutTrailingSpaces(field)) {
    AppendGlyphAsUtf8(static_cast<std::uint8_t>(byte), out);
  }
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += StartsCharacter(byte) ? 1 : 0;
  return count;
}

std::string Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t count = 0;
  // The cut falls where the character after the last wanted one starts, so the continuation bytes
  // of the last one are kept.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!StartsCharacter(text[at])) continue;
    if (count == characters) return std::string(text.substr(0, at));
    ++count;
  }
  return std::string(text);
}

std::string Utf8Padded(std::string_view text, std::size_t characters) {
  std::string out(text);
  const std::size_t length = Utf8Length(text);
  // The comparison guards the unsigned subtraction, which would wrap for longer text.
  if (length < characters) out.append(characters - length, ' ');
  return out;
}

}  // namespace pollwright
