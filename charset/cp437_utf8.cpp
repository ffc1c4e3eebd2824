// The glyph table read both ways for UTF-8 callers, and the well-formed UTF-8 sequences (no
// overlong forms, no surrogates, nothing above U+10FFFF) told apart from code page 437 bytes.
#include "charset/cp437_utf8.h"

#include <array>
#include <optional>

#include "charset/cp437_glyphs.h"

namespace pollwright {
namespace {

// What a code page 437 caller gets for a character the PC set has no byte for.
constexpr std::uint8_t kUnknownCharacter = '?';

// The UTF-8 of one glyph of the upper half: two or three bytes.
struct Utf8Glyph {
  std::array<char, 3> bytes{};
  std::size_t length = 0;
};

Utf8Glyph EncodeGlyph(char32_t codePoint) {
  Utf8Glyph glyph;
  if (codePoint < 0x800) {
    glyph.bytes[glyph.length++] = static_cast<char>(0xC0 | (codePoint >> 6));
  } else {
    glyph.bytes[glyph.length++] = static_cast<char>(0xE0 | (codePoint >> 12));
    glyph.bytes[glyph.length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  glyph.bytes[glyph.length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return glyph;
}

// The UTF-8 of bytes 128 to 255, worked out once: the screens a door sends are mostly these.
const std::array<Utf8Glyph, 128>& UpperHalfInUtf8() {
  static const std::array<Utf8Glyph, 128> table = [] {
    std::array<Utf8Glyph, 128> glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      glyphs[i] = EncodeGlyph(Cp437Glyph(static_cast<std::uint8_t>(0x80 + i)));
    }
    return glyphs;
  }();
  return table;
}

// How a lead byte starts a sequence: its length and the range its second byte must be in,
// which is where the overlong forms, the surrogates and code points above U+10FFFF are left
// out. Zero length for a byte that starts none.
struct Lead {
  std::size_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

Lead LeadOf(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

void AppendCp437AsUtf8(std::string_view text, std::string& out) {
  const std::array<Utf8Glyph, 128>& glyphs = UpperHalfInUtf8();
  // Runs of bytes below 128 go across whole; each byte above takes its glyph's bytes.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x80) continue;
    out.append(text.substr(runStart, i - runStart));
    const Utf8Glyph& glyph = glyphs[byte - 0x80];
    out.append(glyph.bytes.data(), glyph.length);
    runStart = i + 1;
  }
  out.append(text.substr(runStart));
}

void AppendGlyphAsUtf8(std::uint8_t byte, std::string& out) {
  const char32_t codePoint = Cp437Glyph(byte);
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
    return;
  }
  const Utf8Glyph glyph = EncodeGlyph(codePoint);
  out.append(glyph.bytes.data(), glyph.length);
}

Cp437Bytes Utf8ToCp437::Push(std::uint8_t byte, Clock::time_point now) {
  Cp437Bytes out;
  if (Holding()) {
    if (byte >= nextLow_ && byte <= nextHigh_) {
      codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
      if (heldCount_ + 1 == length_) {
        heldCount_ = 0;
        out.Add(Cp437ByteOf(codePoint_).value_or(kUnknownCharacter));
        return out;
      }
      held_[heldCount_++] = byte;
      nextLow_ = 0x80;
      nextHigh_ = 0xBF;
      lastByte_ = now;
      return out;
    }
    // The sequence breaks off: what was held is code page 437 text, and this byte may
    // start a sequence of its own.
    Release(out);
  }
  if (!Start(byte, now)) out.Add(byte);
  return out;
}

Cp437Bytes Utf8ToCp437::Expire(Clock::time_point now) {
  Cp437Bytes out;
  if (Holding() && now - lastByte_ >= kHoldLimit) Release(out);
  return out;
}

void Utf8ToCp437::Release(Cp437Bytes& out) {
  for (std::size_t i = 0; i < heldCount_; ++i) out.Add(held_[i]);
  heldCount_ = 0;
}

bool Utf8ToCp437::Start(std::uint8_t byte, Clock::time_point now) {
  const Lead lead = LeadOf(byte);
  if (lead.length == 0) return false;
  held_[0] = byte;
  heldCount_ = 1;
  length_ = lead.length;
  codePoint_ = byte & (0xFFu >> (lead.length + 1));
  nextLow_ = lead.secondLow;
  nextHigh_ = lead.secondHigh;
  lastByte_ = now;
  return true;
}

}  // namespace pollwright
