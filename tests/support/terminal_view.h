// A real terminal emulator (libvterm) standing in for the caller's terminal or the sysop's
// console in tests: bytes in, screen rows, colours and cursor out.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace pollwright::testing {

struct ViewCell {
  char32_t codePoint = U' ';
  int foreground = 7;  // palette index 0..15 (bright colours 8..15), -1 default
  int background = 0;  // palette index 0..7, -1 default
  bool bold = false;
  bool blink = false;
};

class TerminalView {
 public:
  // `utf8`: decode the input as UTF-8 (the console); otherwise bytes are taken one by one
  // (the caller's 8-bit line).
  explicit TerminalView(bool utf8, int rows = 25, int columns = 80);
  ~TerminalView();
  TerminalView(const TerminalView&) = delete;
  TerminalView& operator=(const TerminalView&) = delete;

  void Feed(std::string_view bytes);

  // Row text, 1-based, trailing blanks kept to the full width. Code points below 256 become one
  // byte each (so a caller's ASCII text compares directly); others are UTF-8 encoded.
  std::string RowText(int row) const;
  ViewCell At(int row, int column) const;
  int CursorRow() const;     // 1-based
  int CursorColumn() const;  // 1-based
  // The row (1-based) holding `text`, or 0.
  int FindRow(std::string_view text) const;
  bool Contains(std::string_view text) const { return FindRow(text) != 0; }
  // Every row, numbered, for failure messages.
  std::string Dump() const;

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

}  // namespace pollwright::testing
