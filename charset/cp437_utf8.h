// Between code page 437 and UTF-8 for callers whose terminal speaks UTF-8: the door's text sent
// as the UTF-8 of each byte's glyph, and the caller's typing taken back to code page 437 bytes
// one received byte at a time.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pollwright {

// Appends `text` to `out` with every byte of 128 and up as the UTF-8 of its glyph. The bytes
// below 128 (ASCII and the control codes, DEL included) are appended as they are, so the
// terminal still acts on line ends, escape sequences and the bell.
void AppendCp437AsUtf8(std::string_view text, std::string& out);
// Appends the UTF-8 of the glyph of `byte`, whatever the byte (a control code gives its
// picture), for text shown to the sysop outside a terminal the door drives.
void AppendGlyphAsUtf8(std::uint8_t byte, std::string& out);

// What one step of the decoder gives: up to four code page 437 bytes, in order.
class Cp437Bytes {
 public:
  void Add(std::uint8_t byte) { bytes_[count_++] = byte; }
  std::span<const std::uint8_t> View() const { return {bytes_.data(), count_}; }

 private:
  std::array<std::uint8_t, 4> bytes_{};
  std::size_t count_ = 0;
};

// The caller's typing as code page 437 bytes. A well-formed UTF-8 sequence becomes the byte
// whose glyph is its character, or one '?' when code page 437 has no such character (nor for
// the pictures of the control codes: typed text never turns into a control code). Bytes that
// are not well-formed UTF-8 stay the code page 437 bytes they are, so a caller whose terminal
// sends code page 437 reads as before. A sequence may arrive split across reads; its start is
// held until it completes, breaks, or nothing follows for kHoldLimit.
class Utf8ToCp437 {
 public:
  using Clock = std::chrono::steady_clock;
  // Long enough for the rest of a character to follow over a slow line or a busy network,
  // short enough that a code page 437 caller's lone key is not noticeably late.
  static constexpr std::chrono::milliseconds kHoldLimit{200};

  // Takes the next received byte, arrived at `now`; gives what is decided by it.
  Cp437Bytes Push(std::uint8_t byte, Clock::time_point now);
  // Gives the held start of a sequence as the code page 437 bytes it is, once nothing has
  // followed it for kHoldLimit; nothing before that.
  Cp437Bytes Expire(Clock::time_point now);
  // True while the start of a sequence is held.
  bool Holding() const { return heldCount_ > 0; }
  // Forgets a held start.
  void Clear() { heldCount_ = 0; }

 private:
  // Releases the held bytes unchanged into `out`.
  void Release(Cp437Bytes& out);
  // Starts a sequence with `byte` when it is a lead byte; false when it is not one.
  bool Start(std::uint8_t byte, Clock::time_point now);

  std::array<std::uint8_t, 3> held_{};
  std::size_t heldCount_ = 0;
  std::size_t length_ = 0;       // bytes in the sequence being held
  char32_t codePoint_ = 0;       // its bits so far
  std::uint8_t nextLow_ = 0x80;  // the range the next byte must be in
  std::uint8_t nextHigh_ = 0xBF;
  Clock::time_point lastByte_{};  // when its last byte arrived
};

}  // namespace pollwright
