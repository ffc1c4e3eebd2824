// The code page 437 glyph table: against the system's character set converter for the
// printable bytes, the known pictures of the control codes, and one column for each glyph.
#include "charset/cp437_glyphs.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cwchar>
#include <set>

#include "support/converter_glyph.h"

namespace pollwright {
namespace {

TEST(Cp437Glyphs, PrintableBytesMatchTheCharacterSetConverter) {
  for (int byte = 32; byte < 256; ++byte) {
    if (byte == 127) continue;
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(byte)),
              testing::ConverterGlyph(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
  }
}

TEST(Cp437Glyphs, ControlCodesShowAsTheirPictures) {
  const std::pair<int, char32_t> known[] = {
      {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},  {4, U'\u2666'},
      {7, U'\u2022'},   {8, U'\u25D8'},   {9, U'\u25CB'},   {10, U'\u25D9'}, {13, U'\u266A'},
      {16, U'\u25BA'},  {24, U'\u2191'},  {26, U'\u2192'},  {27, U'\u2190'}, {31, U'\u25BC'},
      {127, U'\u2302'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : known) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(byte)), glyph) << "byte " << byte;
  }
  std::set<char32_t> pictures;
  for (int byte = 1; byte < 32; ++byte)
    pictures.insert(Cp437Glyph(static_cast<std::uint8_t>(byte)));
  pictures.insert(Cp437Glyph(127));
  EXPECT_EQ(pictures.size(), 32u) << "two control codes share a picture";
  for (char32_t picture : pictures) EXPECT_GE(picture, 0x80u);
}

// A glyph that a UTF-8 terminal draws two columns wide, or not at all, would shift the rest
// of its row on the console.
TEST(Cp437Glyphs, EveryGlyphTakesOneColumn) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(utf8);
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437Glyph(static_cast<std::uint8_t>(byte)))), 1)
        << "byte " << byte;
  }
  uselocale(previous);
  freelocale(utf8);
}

TEST(Cp437Glyphs, TypedCharactersMapBackToBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 127) continue;
    const char32_t glyph =
        byte < 32 ? static_cast<char32_t>(byte) : Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(Cp437ByteOf(glyph), std::optional<std::uint8_t>(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
  }
  // A typed picture of a control code, or a character the PC set lacks, gives no byte.
  EXPECT_EQ(Cp437ByteOf(U'\u263A'), std::nullopt);
  EXPECT_EQ(Cp437ByteOf(U'\u2190'), std::nullopt);
  EXPECT_EQ(Cp437ByteOf(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace pollwright
