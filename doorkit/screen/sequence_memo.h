// A memo of the ESC [ sequences a drawn screen repeats over and over (its colour changes and
// cursor moves), so the interpreter takes a known one in a few steps instead of reading its
// numbers again. A sequence is known by its bytes after ESC [ up to and including the final
// byte, at most eight; what it does is kept in a form that needs no branches to apply: the
// attribute as (attribute & keep) | set, and the row and column each as (place & kept) + step,
// which moves it by the step (kept -1) or sets it to the step (kept 0), then held to the
// window.
//
// The slots fill 32 KiB. They live in pages mapped for the memo alone, which the system hands
// out zeroed and only when first written: a memo costs nothing until it is used, and a screen
// that repeats a few sequences touches a few of its pages. Neither a look-up nor a keeping
// reads a page nothing was kept in: that read would map in the system's zero page, and the
// first write there would then cost a second fault to replace it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace pollwright {

struct SequenceEffect {
  std::uint64_t key = 0;  // 0: an empty slot (a final byte the memo takes is never 0)
  std::uint8_t keep = 0xFF;
  std::uint8_t set = 0;
  std::int8_t rowKept = -1;  // -1: the row moves by `row`; 0: it is set to `row`
  std::int8_t columnKept = -1;
  // Held to 255: either way the result is then held to the window, which is narrower.
  std::uint8_t row = 0;
  std::uint8_t column = 0;
};

static_assert(sizeof(SequenceEffect) == 16, "four effects fill one cache line");

class SequenceMemo {
 public:
  static constexpr std::size_t kLongest = 8;

  SequenceMemo() : slots_(MapSlots()) {}
  ~SequenceMemo() { ::munmap(slots_, kBytes); }
  SequenceMemo(const SequenceMemo&) = delete;
  SequenceMemo& operator=(const SequenceMemo&) = delete;

  // The key of the bytes from `p` (at least eight readable) when the first byte that is not
  // a digit, ':' or ';' lies among them: the bytes up to it, with its position; 0 otherwise.
  static std::uint64_t KeyAt(const char* p, std::size_t& finalAt) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    bytes = LittleEndian(bytes);  // the first byte lowest
    // Digits, ':', ';' and "<=>?" become 0 to 15: below 12 are the digits, ':' and ';'. A
    // ':' ends a sequence, so one that holds it is never kept (the reader stops before it).
    const std::uint64_t parameter = Below(bytes ^ Each(0x30), 12);
    const std::uint64_t other = ~parameter & Each(0x80);
    if (other == 0) return 0;
    finalAt = static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
    // The bits up to the final byte's top bit, the lowest of `other`: that byte and those before.
    return bytes & (other ^ (other - 1));
  }

  // The same for the `available` bytes from `p`, however few: fewer than eight are looked at
  // in a copy filled up with zeros, and give 0 unless the final byte is among them. A cursor
  // move sent as a text of its own is known this way too.
  static std::uint64_t KeyOf(const char* p, std::size_t available, std::size_t& finalAt) {
    if (available >= kLongest) return KeyAt(p, finalAt);
    return KeyOfFew(p, available, finalAt);
  }

  // KeyOf for fewer than eight bytes, out of the way of the usual sequence inside a text.
  [[gnu::noinline]] static std::uint64_t KeyOfFew(const char* p, std::size_t available,
                                                  std::size_t& finalAt) {
    std::array<char, kLongest> padded{};
    std::copy_n(p, available, padded.data());
    const std::uint64_t key = KeyAt(padded.data(), finalAt);
    return finalAt < available ? key : 0;
  }

  // Each key has a bucket of four slots, the one kept last first; a key is in one at most.
  const SequenceEffect* Find(std::uint64_t key) const {
    const std::size_t first = BucketOf(key);
    // Slots nothing was kept among hold no key.
    if ((written_ >> PageOf(first) & 1) == 0) return nullptr;
    const SequenceEffect* bucket = &slots_[first];
    // Which slot is chosen by a sum, not a branch: any of them may hold the key.
    const std::size_t at = static_cast<std::size_t>(bucket[1].key == key) +
                           2 * static_cast<std::size_t>(bucket[2].key == key) +
                           3 * static_cast<std::size_t>(bucket[3].key == key);
    return bucket[at].key == key ? &bucket[at] : nullptr;
  }
  void Keep(const SequenceEffect& effect) {
    const std::size_t first = BucketOf(effect.key);
    const std::uint32_t part = std::uint32_t{1} << PageOf(first);
    SequenceEffect* bucket = &slots_[first];
    // In a part nothing was kept in every slot is empty, so there is nothing to move down,
    // and the first touch of its page is this write.
    if ((written_ & part) != 0) std::copy_backward(bucket, bucket + kWays - 1, bucket + kWays);
    written_ |= part;
    bucket[0] = effect;
  }
  // Empties every slot; a memo that has kept nothing since it was made or last emptied is
  // left as it is, untouched.
  void Forget() {
    if (written_ != 0) std::fill_n(slots_, kSlots, SequenceEffect{});
    written_ = 0;
  }

 private:
  static constexpr std::size_t kWays = 4;  // 64 bytes: one cache line a bucket
  static constexpr std::size_t kBucketBits = 9;
  static constexpr std::size_t kSlots = kWays << kBucketBits;
  static constexpr std::size_t kBytes = kSlots * sizeof(SequenceEffect);

  // Zeroed pages are empty slots: a slot is empty when its key is 0, and the memo is never
  // asked for key 0, so the other fields of an empty slot are never read.
  static SequenceEffect* MapSlots() {
    void* pages =
        ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return static_cast<SequenceEffect*>(pages);
  }

  static constexpr std::uint64_t Each(std::uint64_t byte) { return byte * 0x0101010101010101ULL; }
  // The top bit of every byte of `x` that is below `n` (n at most 0x80).
  static std::uint64_t Below(std::uint64_t x, std::uint64_t n) {
    return ~((x | Each(0x80)) - Each(n)) & ~x & Each(0x80);
  }
  static std::uint64_t LittleEndian(std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(bytes);
    return bytes;
  }
  static std::size_t BucketOf(std::uint64_t key) {
    return kWays * static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kBucketBits));
  }

  // The slots in 4 KiB parts, a page each on most systems (on one with larger pages a bit
  // stands for part of a page, which is as right and as cheap).
  static constexpr std::size_t kSlotsPerPage = 4096 / sizeof(SequenceEffect);
  static_assert(kSlots / kSlotsPerPage <= 32, "one bit a part");
  static std::size_t PageOf(std::size_t slot) { return slot / kSlotsPerPage; }

  SequenceEffect* slots_;  // kSlots of them, page-aligned, so each bucket is one cache line
  std::uint32_t written_ = 0;  // a bit for each part something was kept in
};

}  // namespace pollwright
