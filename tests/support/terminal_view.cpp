// libvterm as the far end of the door's output in tests.
#include "support/terminal_view.h"

#include <cstdio>

extern "C" {
#include <vterm.h>
}

namespace pollwright::testing {
namespace {

// Feeds bytes to a libvterm screen and reads the result back as cells, row text and cursor
// position. Callers count rows and columns from 1 and libvterm from 0; At and the two cursor
// methods convert between them. RowText is built on At, and FindRow and Dump on RowText, so all of
// them share its treatment of blanks and of code points from 256 up, which go through AppendUtf8.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The default flag is tested first because libvterm sets it alongside the colour's own type,
// indexed or direct.
int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct colour: not used by the door or its console
}

}  // namespace

TerminalView::TerminalView(bool utf8, int rows, int columns)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(vterm_, utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it, so screen_ needs no release of its own.
TerminalView::~TerminalView() { vterm_free(vterm_); }

void TerminalView::Feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vterm_, bytes.data(), bytes.size());
}

ViewCell TerminalView::At(int row, int column) const {
  VTermScreenCell cell{};
  ViewCell out;
  // A position off the screen gives the default ViewCell: a space in colours 7 and 0.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return out;
  // An empty cell holds 0 and reads as a space, which keeps columns aligned in RowText. Combining
  // marks after the first code point are dropped.
  out.codePoint = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  VTermColor fg = cell.fg;
  VTermColor bg = cell.bg;
  out.foreground = PaletteIndex(fg, true);
  out.background = PaletteIndex(bg, false);
  out.bold = cell.attrs.bold != 0;
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string TerminalView::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= columns_; ++c) {
    const char32_t cp = At(row, c).codePoint;
    // U+00E9 becomes the single byte E9, while U+2500 becomes E2 94 80.
    if (cp < 0x100) {
      text.push_back(static_cast<char>(cp));
    } else {
      AppendUtf8(text, cp);
    }
  }
  return text;
}

int TerminalView::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int TerminalView::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

int TerminalView::FindRow(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r) {
    // The search sees one row at a time, so text wrapped onto the next row is not found.
    if (RowText(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

std::string TerminalView::Dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label;
    std::string row = RowText(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row;
    out += '\n';
  }
  return out;
}

}  // namespace pollwright::testing
