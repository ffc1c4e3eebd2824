// The bytes received from the caller and not yet read by the door, in arrival order. Holds at
// most 2048 bytes; what does not fit stays with the system until there is room. A line end
// typed by the caller reaches the door as CR alone: an LF or NUL that arrives directly after a
// CR is dropped, also when the two come in separate reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pollwright {

class ReceiveBuffer {
 public:
  static constexpr std::size_t kCapacity = 2048;

  bool Empty() const { return count_ == 0; }
  std::size_t Space() const { return kCapacity - count_; }

  // Takes received bytes in order until the buffer is full; answers how many of `bytes` were
  // taken (a dropped LF or NUL counts as taken).
  std::size_t Accept(std::span<const std::uint8_t> bytes);
  // The oldest unread byte, removed; 0 when the buffer is empty.
  std::uint8_t Pop();
  // Discards every unread byte. What came last on the line is remembered, so an LF that
  // follows a discarded CR is still dropped.
  void Clear();

 private:
  // Only the `count_` bytes from `head_` on are ever read, so the ring is not cleared first.
  std::array<std::uint8_t, kCapacity> bytes_;
  std::size_t head_ = 0;   // index of the oldest byte
  std::size_t count_ = 0;  // bytes held
  bool afterCr_ = false;   // the last byte that arrived was a CR
};

}  // namespace pollwright
