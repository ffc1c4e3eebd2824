// The caller's terminal emulation (plain text, ANSI or AVATAR) and the sequences each one
// sends to place the cursor, clear the screen and centre a text: the kit's output asks here,
// and nowhere else, which emulation does what.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pollwright {

enum class Emulation { Plain, Ansi, Avatar };

// The emulation of a graphics value (the caller's graphics flag read as a number): 1 ANSI,
// 2 or more AVATAR, anything else plain text.
Emulation EmulationOfGraphics(std::int16_t value);

// The few bytes of a cursor move, held in place: a screen places the cursor before most
// lines it prints.
struct CursorBytes {
  std::array<char, 16> bytes{};  // the longest: ESC [-32768;-32768H
  std::size_t size = 0;
  std::string_view View() const { return {bytes.data(), size}; }
};

struct EmulationSequences {
  // The bytes that put the caller's cursor at `row`, `column`; nullptr for plain text, which
  // can only move down (line ends) and right (spaces) from where the cursor stands.
  CursorBytes (*cursorTo)(int row, int column);
  // The bytes that clear the caller's screen; nullptr where the kit's form feed does it.
  const char* clear;
  // `text` preceded by what starts it `pad` columns in from the left of an 80-column line
  // (AVATAR: on the row below `cursorRow`); a pad the emulation cannot make gives `text` as
  // it is, starting where the cursor stands.
  std::string (*centred)(std::string_view text, long long pad, int cursorRow);
};

const EmulationSequences& SequencesOf(Emulation emulation);

}  // namespace pollwright
