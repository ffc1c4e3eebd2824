// Code page 437 to UTF-8 through the console's glyph table, and measuring UTF-8 text.
#include "app/tools/cp437_text.h"

#include <cstdint>

#include "app/store/topic_records.h"
#include "charset/cp437_glyphs.h"
#include "app/shared/padded_text.h"

namespace pollwright {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  const auto code = static_cast<std::uint32_t>(c);
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string FieldAsUtf8(std::string_view field) {
  std::string out;
  for (const char byte : WithoutTrailingSpaces(field)) {
    AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(byte)));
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
  if (length < characters) out.append(characters - length, ' ');
  return out;
}

}  // namespace pollwright
