// The sequences of each emulation.
#include "doorkit/emulation.h"

#include <algorithm>
#include <array>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kAvatarCommand = '\x16';  // ^V
constexpr char kAvatarGoto = '\x08';     // ^H after ^V: cursor to row, column

// An AVATAR row or column travels as one byte; values beyond it are held to 1..255.
char AvatarByte(int value) { return static_cast<char>(std::clamp(value, 1, 255)); }

CursorBytes AvatarCursorTo(int row, int column) {
  return {{kAvatarCommand, kAvatarGoto, AvatarByte(row), AvatarByte(column)}, 4};
}

// The digits of 0 to 99, two to a number: rows and columns are looked up, not worked out.
constexpr std::array<char, 200> kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (std::size_t n = 0; n < 100; ++n) {
    digits[2 * n] = static_cast<char>('0' + n / 10);
    digits[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// The decimal text of a number below 0 or above 99 written at `at`; answers its end.
[[gnu::noinline]] char* PutWideNumber(char* at, std::int16_t n) {
  if (n < 0) *at++ = '-';
  unsigned value = static_cast<unsigned>(n < 0 ? -static_cast<int>(n) : n);
  std::array<char, 5> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// The decimal text of `n` written at `at`; answers the end of it (at most 6 bytes). Rows and
// columns, one or two digits (the first of two left out below 10), are written in place.
inline char* PutNumber(char* at, std::int16_t n) {
  if (n < 0 || n >= 100) return PutWideNumber(at, n);
  const std::size_t first = static_cast<std::size_t>(n < 10);
  at[0] = kTwoDigits[2 * static_cast<std::size_t>(n) + first];
  at[1] = kTwoDigits[2 * static_cast<std::size_t>(n) + 1];
  return at + 2 - first;
}

// A row or column held to 16 bits; the usual one, on the screen, without a call.
std::int16_t Held16(int value) {
  return static_cast<unsigned>(value) < 100 ? static_cast<std::int16_t>(value) : Clamp16(value);
}

CursorBytes AnsiCursorTo(int row, int column) {
  CursorBytes move{{kEscape, '['}, 0};
  char* at = PutNumber(move.bytes.data() + 2, Held16(row));
  *at++ = ';';
  at = PutNumber(at, Held16(column));
  *at++ = 'H';
  move.size = static_cast<std::size_t>(at - move.bytes.data());
  return move;
}

std::string PlainCentred(std::string_view text, long long pad, int /*cursorRow*/) {
  if (pad < 0) return std::string(text);
  return std::string(static_cast<std::size_t>(pad), ' ').append(text);
}

// ANSI moves right from where the cursor stands: one column fewer than the pad.
std::string AnsiCentred(std::string_view text, long long pad, int /*cursorRow*/) {
  if (pad - 1 < 0) return std::string(text);
  return (std::string{kEscape} + "[" + NumberText(Clamp16(pad - 1)) + "C").append(text);
}

std::string AvatarCentred(std::string_view text, long long pad, int cursorRow) {
  if (pad < 0) return std::string(text);
  return std::string(AvatarCursorTo(cursorRow + 1, static_cast<int>(pad) + 1).View()).append(text);
}

constexpr EmulationSequences kPlain{nullptr, nullptr, PlainCentred};
constexpr EmulationSequences kAnsi{AnsiCursorTo, "\x1b[0m\x1b[2J", AnsiCentred};
// AVATAR terminals, like the local screen, take the form feed as clear screen.
constexpr EmulationSequences kAvatar{AvatarCursorTo, nullptr, AvatarCentred};

}  // namespace

Emulation EmulationOfGraphics(std::int16_t value) {
  if (value == 1) return Emulation::Ansi;
  if (value > 1) return Emulation::Avatar;
  return Emulation::Plain;
}

const EmulationSequences& SequencesOf(Emulation emulation) {
  switch (emulation) {
    case Emulation::Plain:
      return kPlain;
    case Emulation::Ansi:
      return kAnsi;
    case Emulation::Avatar:
      return kAvatar;
  }
  return kPlain;
}

}  // namespace pollwright
