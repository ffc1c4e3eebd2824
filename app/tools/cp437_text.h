// Callers' text as the sysop's tools show and publish it: the bytes of a record field (code
// page 437) as UTF-8, each byte as the glyph a PC shows for it, so no byte a caller typed can
// act as a control code on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace pollwright {

// `field` without its trailing spaces, as UTF-8.
std::string FieldAsUtf8(std::string_view field);

// The number of characters (code points) of UTF-8 `text`.
std::size_t Utf8Length(std::string_view text);
// UTF-8 `text` cut to at most `characters` characters, never inside one.
std::string Utf8Prefix(std::string_view text, std::size_t characters);
// UTF-8 `text` filled up with spaces to `characters` characters (longer text is kept whole).
std::string Utf8Padded(std::string_view text, std::size_t characters);

}  // namespace pollwright
