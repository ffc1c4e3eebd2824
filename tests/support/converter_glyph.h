// The system character set converter's reading of a code page 437 byte: a reference made
// apart from the console's own glyph table (it knows no pictures for the control codes).
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace pollwright::testing {

inline char32_t ConverterGlyph(std::uint8_t byte) {
  const iconv_t converter = iconv_open("UTF-32LE", "CP437");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPlace = in;
  char* outPlace = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = 4;
  iconv(converter, &inPlace, &inLeft, &outPlace, &outLeft);
  iconv_close(converter);
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

}  // namespace pollwright::testing
