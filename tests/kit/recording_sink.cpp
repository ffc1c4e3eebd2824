// The recording test sink.
#include "recording_sink.h"

namespace pollwright::testing {

// Hands each byte to the hook and adds it to the record before interpreting it, so control and
// escape bytes are recorded too; then an open escape sequence takes it, or a control code moves
// the cursor, or it becomes a cell.
void RecordingSink::PutChar(std::uint8_t code) {
  if (onPut) onPut(code);
  bytes.push_back(static_cast<char>(code));
  if (inEscape_) {
    Sequence(code);
    return;
  }
  switch (code) {
    case '\r':
      column = 1;
      return;
    case '\n':
      if (row < kLastRow) ++row;
      return;
    case '\b':
      if (column > 1) --column;
      return;
    case '\f':
      for (int r = 1; r <= kLastRow; ++r) {
        screen_.WriteCells(r, 1, std::string(TextScreen::kColumns, ' '), 7);
      }
      row = column = 1;
      return;
    case 0x1b:
      inEscape_ = true;
      sequence_.clear();
      return;
  }
  Printable(code);
}

void RecordingSink::Printable(std::uint8_t code) {
  if (code < ' ') return;
  screen_.Set(row, column, Cell{code, 7});
  // Filling the last column wraps at once; on row 23 the cursor returns to column 1 of the same
  // row, as nothing scrolls.
  if (column < TextScreen::kColumns) {
    ++column;
    return;
  }
  column = 1;
  if (row < kLastRow) ++row;
}

// Only the shape of a sequence is followed; ESC [ H alone moves the cursor (home).
void RecordingSink::Sequence(std::uint8_t code) {
  sequence_.push_back(static_cast<char>(code));
  const bool finalByte = code >= 0x40 && code <= 0x7e;
  // The '[' itself lies in the final-byte range, so it is let through by its position.
  if (sequence_[0] == '[' && (sequence_.size() == 1 || !finalByte)) return;
  inEscape_ = false;
  if (sequence_ == "[H") row = column = 1;
}

}  // namespace pollwright::testing
