// A memo of the ESC [ sequences a drawn screen repeats over and over (its colour changes and
// cursor moves), so the interpreter takes a known one in a few steps instead of reading its
// numbers again. A sequence is known by its bytes after ESC [ up to and including the final
// byte, at most eight; what it does is kept in a form that needs no branches to apply: the
// attribute as (attribute & keep) | set, and the row and column each either moved by a step
// or set, then held to the window.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace pollwright {

struct SequenceEffect {
  std::uint64_t key = 0;  // 0: an empty slot (a final byte the memo takes is never 0)
  std::uint8_t keep = 0xFF;
  std::uint8_t set = 0;
  bool rowMoves = true;  // the row moves by `row`, or else is set to it
  bool columnMoves = true;
  // Held to 255: either way the result is then held to the window, which is narrower.
  std::uint8_t row = 0;
  std::uint8_t column = 0;
};

class SequenceMemo {
 public:
  static constexpr std::size_t kLongest = 8;

  // The key of the bytes from `p` (at least eight readable) when the first byte that is not
  // a digit or ';' lies among them: the bytes up to it, with its position; 0 otherwise.
  static std::uint64_t KeyAt(const char* p, std::size_t& finalAt) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    bytes = LittleEndian(bytes);  // the first byte lowest
    const std::uint64_t t = bytes ^ Each(0x30);  // digits become 0 to 9, ';' 11
    const std::uint64_t parameter = Below(t, 10) | Below(t ^ Each(0x0B), 1);
    const std::uint64_t other = ~parameter & Each(0x80);
    if (other == 0) return 0;
    finalAt = static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
    return bytes & (~std::uint64_t{0} >> (56 - 8 * finalAt));
  }

  // Each key has a pair of slots: the one kept last first.
  const SequenceEffect* Find(std::uint64_t key) const {
    const std::size_t pair = PairOf(key);
    // Which of the two is chosen by a sum, not a branch: either may hold a key.
    const SequenceEffect& slot = slots_[pair + static_cast<std::size_t>(slots_[pair].key != key)];
    return slot.key == key ? &slot : nullptr;
  }
  void Keep(const SequenceEffect& effect) {
    const std::size_t pair = PairOf(effect.key);
    slots_[pair + 1] = slots_[pair];
    slots_[pair] = effect;
  }
  void Forget() { slots_.fill(SequenceEffect{}); }

 private:
  static constexpr std::size_t kSlotBits = 10;

  static constexpr std::uint64_t Each(std::uint64_t byte) { return byte * 0x0101010101010101ULL; }
  // The top bit of every byte of `x` that is below `n` (n at most 0x80).
  static std::uint64_t Below(std::uint64_t x, std::uint64_t n) {
    return ~((x | Each(0x80)) - Each(n)) & ~x & Each(0x80);
  }
  static std::uint64_t LittleEndian(std::uint64_t bytes) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(bytes);
#else
    return bytes;
#endif
  }
  static std::size_t PairOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)) & ~std::size_t{1};
  }

  std::array<SequenceEffect, std::size_t{1} << kSlotBits> slots_{};
};

}  // namespace pollwright
