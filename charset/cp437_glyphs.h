// The glyphs of the PC character set: for each of the 256 code page 437 byte values the
// Unicode code point of the picture a PC's text mode shows for it, control codes included
// (byte 1 is a smiling face, byte 27 a left arrow), and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>

namespace pollwright {

// The code point of the glyph of `byte`. NUL shows as a blank (U+0020).
char32_t Cp437Glyph(std::uint8_t byte);

// The byte whose glyph is `codePoint`, for characters typed on a Unicode keyboard: ASCII
// below 128 as itself, the upper half (128-255) by its glyph. Nothing for code points the
// PC character set has no byte for, nor for the glyphs of control codes, so a typed
// picture never turns into a control code.
std::optional<std::uint8_t> Cp437ByteOf(char32_t codePoint);

}  // namespace pollwright
