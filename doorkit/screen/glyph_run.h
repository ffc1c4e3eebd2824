// Finding and writing a run of glyphs eight bytes at a time. Where the first byte below 32
// lies among eight (every control byte the interpreter knows is one), and the cells of the
// first n of eight bytes written in one attribute with the cells after them left as they were;
// and sixteen glyphs written at once where a run is long.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "doorkit/screen/text_screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pollwright::glyph_run {

inline constexpr int kWidth = 8;

// How many of the eight bytes at `p` come before the first below 32 (8 when none is).
inline int BeforeLowByte(const char* p) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kTops = 0x8080808080808080ULL;
  // The top bit of each byte below 32; exact for every byte (no borrow crosses a byte).
  const std::uint64_t low = ~((bytes | kTops) - 32 * kOnes) & ~bytes & kTops;
  return low == 0 ? kWidth : __builtin_ctzll(low) / 8;
}

// Cells `cell[0..count)` (count at most 8, all eight inside the grid) get the bytes at `p`
// in `attribute`; the rest of the eight keep what they hold.
inline void WriteFirst(Cell* cell, const char* p, int count, std::uint8_t attribute) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const __m128i cells = _mm_unpacklo_epi8(bytes, _mm_set1_epi8(static_cast<char>(attribute)));
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
  const __m128i taken = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(count)),
                                        _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  const __m128i out = _mm_or_si128(_mm_and_si128(taken, cells), _mm_andnot_si128(taken, old));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), out);
#else
  for (int i = 0; i < count; ++i) cell[i] = Cell{static_cast<std::uint8_t>(p[i]), attribute};
#endif
}

// Long runs (a blanked row, a line of text) sixteen bytes at a time: the cells of the sixteen
// bytes at `p` (all inside the grid) written in `attribute` when none of them is below 32;
// false, with nothing written, otherwise (or where the processor has no vector unit).
inline constexpr int kWideWidth = 16;
inline bool WriteSixteen(Cell* cell, const char* p, std::uint8_t attribute) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i glyphs = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(32)), bytes);
  if (_mm_movemask_epi8(glyphs) != 0xFFFF) return false;
  const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_unpacklo_epi8(bytes, attributes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 8), _mm_unpackhi_epi8(bytes, attributes));
  return true;
#else
  (void)cell;
  (void)p;
  (void)attribute;
  return false;
#endif
}

}  // namespace pollwright::glyph_run
