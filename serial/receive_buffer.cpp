// The receive buffer: a ring of 2048 bytes with the CR LF / CR NUL rule applied on arrival.
#include "serial/receive_buffer.h"

namespace pollwright {

namespace {
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kNul = 0;
}  // namespace

std::size_t ReceiveBuffer::Accept(std::span<const std::uint8_t> bytes) {
  std::size_t taken = 0;
  for (const std::uint8_t byte : bytes) {
    const bool dropped = afterCr_ && (byte == kLf || byte == kNul);
    if (!dropped) {
      if (count_ == kCapacity) break;
      bytes_[(head_ + count_) % kCapacity] = byte;
      ++count_;
    }
    afterCr_ = !dropped && byte == kCr;
    ++taken;
  }
  return taken;
}

std::uint8_t ReceiveBuffer::Pop() {
  if (count_ == 0) return 0;
  const std::uint8_t byte = bytes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return byte;
}

void ReceiveBuffer::Clear() {
  head_ = 0;
  count_ = 0;
}

}  // namespace pollwright
