// The door's output reaches the sysop's local screen only through this interface: bytes into
// the terminal interpreter, plus the local cursor it keeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace pollwright {

class LocalScreenSink {
 public:
  virtual ~LocalScreenSink() = default;
  // Interprets one byte of output (0..255): text, a control character or part of an ANSI or
  // AVATAR sequence.
  virtual void PutChar(std::uint8_t code) = 0;
  // Interprets every byte of `text` in order, the same as PutChar of each; an interpreter may
  // take runs of plain text faster.
  virtual void PutText(std::string_view text) {
    for (const char c : text) PutChar(static_cast<std::uint8_t>(c));
  }
  // The same as PutText(move), where `move` is the ANSI cursor placing ESC [ row ; column H
  // with `row` and `column` written in it: an interpreter may take it by its numbers.
  virtual void PutCursorPlacing(std::string_view move, int /*row*/, int /*column*/) {
    PutText(move);
  }
  // The local cursor, 1-based: where the next printable byte will go.
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  // Places the visible cursor of the local display at the local cursor.
  virtual void ShowCursor() = 0;
  // PutText, then ShowCursor: what every print does, in one call.
  virtual void PutTextAndShowCursor(std::string_view text) {
    PutText(text);
    ShowCursor();
  }
};

}  // namespace pollwright
