// Code page 437 and UTF-8: the door's text against the system's character set converter, and
// the caller's typing read back byte by byte, whole characters, broken and overlong sequences,
// code page 437 text that must pass unchanged, and the hold on a sequence's start.
#include "charset/cp437_utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/converter_glyph.h"

namespace pollwright {
namespace {

using namespace std::chrono_literals;
using Clock = Utf8ToCp437::Clock;

std::string Bytes(const Cp437Bytes& decided) {
  std::string out;
  for (const std::uint8_t byte : decided.View()) out += static_cast<char>(byte);
  return out;
}

// Pushes `typed` one byte at a time, all at `at`, asking for expired holds after each byte as
// the line does; the hold has not run out, so nothing may come from that.
std::string Decode(Utf8ToCp437& decoder, std::string_view typed, Clock::time_point at) {
  std::string out;
  for (const char c : typed) {
    out += Bytes(decoder.Push(static_cast<std::uint8_t>(c), at));
    out += Bytes(decoder.Expire(at));
  }
  return out;
}

TEST(AppendCp437AsUtf8, UpperHalfAsTheConverterReadsItLowerHalfAsItIs) {
  std::string lower;
  for (int byte = 0; byte < 128; ++byte) lower += static_cast<char>(byte);
  std::string out = "kept ";
  AppendCp437AsUtf8(lower, out);
  EXPECT_EQ(out, "kept " + lower) << "control codes, DEL and ASCII go out as they are";

  for (int byte = 128; byte < 256; ++byte) {
    std::string encoded;
    AppendCp437AsUtf8(std::string(1, static_cast<char>(byte)), encoded);
    const char32_t expected = testing::ConverterGlyph(static_cast<std::uint8_t>(byte));
    std::u32string decoded;
    // Read the UTF-8 back by hand: two or three bytes, each continuation 10xxxxxx.
    ASSERT_TRUE(encoded.size() == 2 || encoded.size() == 3) << "byte " << byte;
    const auto lead = static_cast<unsigned char>(encoded[0]);
    char32_t point = encoded.size() == 2 ? lead & 0x1Fu : lead & 0x0Fu;
    for (std::size_t i = 1; i < encoded.size(); ++i) {
      const auto next = static_cast<unsigned char>(encoded[i]);
      ASSERT_EQ(next & 0xC0u, 0x80u) << "byte " << byte;
      point = (point << 6) | (next & 0x3Fu);
    }
    EXPECT_EQ(point, expected) << "byte " << byte;
    EXPECT_EQ(encoded.size(), expected < 0x800 ? 2u : 3u) << "shortest form, byte " << byte;
  }
}

TEST(Utf8ToCp437, EveryGlyphOfTheUpperHalfComesBackAsItsByte) {
  for (int byte = 128; byte < 256; ++byte) {
    std::string typed;
    AppendCp437AsUtf8(std::string(1, static_cast<char>(byte)), typed);
    Utf8ToCp437 decoder;
    EXPECT_EQ(Decode(decoder, typed, Clock::now()), std::string(1, static_cast<char>(byte)))
        << "byte " << byte;
    EXPECT_FALSE(decoder.Holding());
  }
}

struct DecodeCase {
  const char* name;
  std::string typed;
  std::string read;  // what the door reads once any hold has run out
};

TEST(Utf8ToCp437, TypedText) {
  const DecodeCase cases[] = {
      {"accents and a half", "Caf\xc3\xa9 ol\xc3\xa9 \xc2\xbd", "Caf\x82 ol\x82 \xab"},
      {"box drawing and Greek in three bytes", "\xe2\x95\x94\xe2\x95\x90 \xce\xb1\xc3\x9f",
       "\xc9\xcd \xe0\xe1"},
      {"no-break space", "\xc2\xa0", "\xff"},
      {"a character the PC set lacks", "5\xe2\x82\xac!", "5?!"},
      {"four bytes, beyond the PC set", "\xf0\x9f\x98\x80", "?"},
      {"a control code's picture never becomes the code", "\xe2\x98\xba\xe2\x86\x90\xe2\x8c\x82",
       "???"},
      {"code page 437 text that is not UTF-8",
       "\x82t\x82 \x9c"
       "5",
       "\x82t\x82 \x9c"
       "5"},
      {"code page 437 box drawing", "\xc9\xcd\xcd\xcd", "\xc9\xcd\xcd\xcd"},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a\x80"
       "b"},
      {"overlong two bytes", "\xc0\xaf\xc1\x81", "\xc0\xaf\xc1\x81"},
      {"overlong three bytes", "\xe0\x80\xaf", "\xe0\x80\xaf"},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", "\xf0\x8f\xbf\xbf"},
      {"a surrogate", "\xed\xa0\x80", "\xed\xa0\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80", "\xf4\x90\x80\x80\xf5\x80"},
      {"broken after two bytes by a letter",
       "\xe2\x82"
       "A",
       "\xe2\x82"
       "A"},
      {"broken by the start of a new character", "\xc3\xc3\xa9", "\xc3\x82"},
      {"broken by a line end", "\xc3\r", "\xc3\r"},
      {"a start left at the end", "ok\xe2\x82", "ok\xe2\x82"},
  };
  const Clock::time_point start = Clock::now();
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Utf8ToCp437 decoder;
    std::string read = Decode(decoder, c.typed, start);
    read += Bytes(decoder.Expire(start + Utf8ToCp437::kHoldLimit));
    EXPECT_EQ(read, c.read);
    EXPECT_FALSE(decoder.Holding());
  }
}

TEST(Utf8ToCp437, TheStartOfASequenceWaitsForTheRestUntilTheHoldRunsOut) {
  const Clock::time_point t0 = Clock::now();
  Utf8ToCp437 decoder;
  EXPECT_EQ(Bytes(decoder.Push(0xC3, t0)), "");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + Utf8ToCp437::kHoldLimit - 1ms)), "");
  EXPECT_EQ(Bytes(decoder.Push(0xA9, t0 + Utf8ToCp437::kHoldLimit - 1ms)), "\x82")
      << "the rest of the character came in time";

  // The hold counts from the latest byte of the sequence.
  EXPECT_EQ(Bytes(decoder.Push(0xE2, t0)), "");
  EXPECT_EQ(Bytes(decoder.Push(0x82, t0 + 150ms)), "");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + 150ms + Utf8ToCp437::kHoldLimit - 1ms)), "");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + 150ms + Utf8ToCp437::kHoldLimit)), "\xe2\x82");
  EXPECT_EQ(Bytes(decoder.Push(0xAC, t0 + 1s)), "\xac") << "too late: a byte of its own";

  // A lone lead byte followed by nothing is the code page 437 character it is.
  EXPECT_EQ(Bytes(decoder.Push(0xC5, t0)), "");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + Utf8ToCp437::kHoldLimit)), "\xc5");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + 1s)), "") << "released once";
}

TEST(Utf8ToCp437, ClearForgetsAHeldStart) {
  const Clock::time_point t0 = Clock::now();
  Utf8ToCp437 decoder;
  decoder.Push(0xE2, t0);
  decoder.Push(0x82, t0);
  decoder.Clear();
  EXPECT_FALSE(decoder.Holding());
  EXPECT_EQ(Bytes(decoder.Push(0xAC, t0)), "\xac");
  EXPECT_EQ(Bytes(decoder.Expire(t0 + 1s)), "");
}

}  // namespace
}  // namespace pollwright
