// A minimal stand-in for the local screen interpreter in kit tests: it records every byte it
// is fed and every ShowCursor, and keeps a cursor the way a terminal would for printable
// bytes, CR, LF, BS, FF and the ANSI cursor-home sequence, writing printable bytes into rows
// 1 to 23 of a TextScreen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "doorkit/screen/local_screen_sink.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright::testing {

class RecordingSink final : public LocalScreenSink {
 public:
  static constexpr int kLastRow = 23;

  explicit RecordingSink(TextScreen& screen) : screen_(screen) {}

  void PutChar(std::uint8_t code) override;
  int CursorRow() const override { return row; }
  int CursorColumn() const override { return column; }
  void ShowCursor() override {
    ++cursorShows;
    screen_.SetVisibleCursor(row, column);
  }

  std::string bytes;  // every byte fed, in order
  int cursorShows = 0;
  int row = 1;
  int column = 1;
  std::function<void(std::uint8_t)> onPut;  // runs before each byte is taken

 private:
  void Printable(std::uint8_t code);
  void Sequence(std::uint8_t code);

  TextScreen& screen_;
  bool inEscape_ = false;
  std::string sequence_;
};

}  // namespace pollwright::testing
