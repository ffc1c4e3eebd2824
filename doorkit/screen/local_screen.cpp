// The local screen interpreter's dispatch, its text rule and the window operations the ANSI
// and AVATAR rules share.
#include "doorkit/screen/local_screen.h"

#include <algorithm>

#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

LocalScreen::LocalScreen(TextScreen& screen, int lastTextRow, std::size_t repeatBudget)
    : screen_(screen), repeats_(repeatBudget), lastTextRow_(lastTextRow) {
  LocalScreenInit();
}

void LocalScreen::LocalScreenInit() {
  state_.CurrentAttribute = 7;
  state_.SeqState = SeqState::Text;
  state_.MusicState = MusicState::None;
  state_.ColourMap = {0, 4, 2, 6, 1, 5, 3, 7};
  SetWindow(1, 1, TextScreen::kColumns, kLastTextRow);
  state_.CursorColumn = state_.WinLeft;
  state_.CursorRow = state_.WinTop;
  state_.SavedColumn = state_.WinLeft;
  state_.SavedRow = state_.WinTop;
}

// A request the grid cannot hold leaves the window the whole screen.
void LocalScreen::SetWindow(int left, int top, int right, int bottom) {
  const bool usable = left >= 1 && top >= 1 && right >= left && bottom >= top &&
                      right <= TextScreen::kColumns && bottom <= TextScreen::kRows;
  state_.WinLeft = usable ? left : 1;
  state_.WinTop = usable ? top : 1;
  state_.WinRight = usable ? right : TextScreen::kColumns;
  state_.WinBottom = usable ? bottom : TextScreen::kRows;
}

void LocalScreen::PutChar(std::uint8_t code) {
  // Most bytes are plain text outside any sequence: the text rule would only write them.
  if (state_.SeqState == SeqState::Text && !state_.InsertMode && !IsTextControl(code)) {
    WriteAndAdvance(code);
    return;
  }
  Interpret(code);
  if (repeats_.Active()) FeedRepeats();
}

void LocalScreen::PutText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (state_.SeqState == SeqState::Text && !state_.InsertMode) {
      // Colour and cursor sequences are most of a drawn screen's bytes.
      if (text[i] == kEscape && i + 1 < text.size() && text[i + 1] == '[' &&
          state_.MusicState == MusicState::None) {
        i += TakeCsi(text.substr(i));
        continue;
      }
      const std::size_t written = WritePlainRun(text.substr(i));
      i += written;
      if (written > 0) continue;
    }
    PutChar(static_cast<std::uint8_t>(text[i]));
    ++i;
  }
}

void LocalScreen::ShowCursor() { screen_.SetVisibleCursor(state_.CursorRow, state_.CursorColumn); }

void LocalScreen::Interpret(std::uint8_t code) {
  switch (state_.SeqState) {
    case SeqState::Text:
      TextRule(code);
      return;
    case SeqState::Escape:
      if (code == '[') {
        StartCsi();
        return;
      }
      EndSequenceThenText(code);
      return;
    case SeqState::Sequence:
      if (state_.MusicState != MusicState::None) {
        MusicRule(code);
      } else if (state_.AvatarCount == kAvatarCommandNext) {
        AvatarCommandRule(code);
      } else if (state_.AvatarCount > 0) {
        AvatarArgumentRule(code);
      } else {
        AnsiRule(code);
      }
      return;
  }
}

void LocalScreen::TextRule(std::uint8_t code) {
  LocalScreenState& s = state_;
  switch (code) {
    case kCtrlV:
      StartAvatarCommand();
      return;
    case kCtrlY:
      StartCharacterRepeat();
      return;
    case kFormFeed:
      s.CurrentAttribute = 3;
      ClearWindow();
      return;
    case kEscape:
      s.SeqState = SeqState::Escape;
      s.AvatarCount = 0;
      return;
    case kCarriageReturn:
      s.CursorColumn = s.WinLeft;
      return;
    case kLineFeed:
      LineFeed();
      return;
    case kBackspace:
      if (s.CursorColumn <= s.WinLeft) return;
      --s.CursorColumn;
      screen_.Set(s.CursorRow, s.CursorColumn, Cell{' ', s.CurrentAttribute});
      return;
    case kTab:
      s.CursorColumn = std::min(s.CursorColumn / 8 * 8 + 8, s.WinRight);
      return;
    default:
      PrintableRule(code);
      return;
  }
}

void LocalScreen::PrintableRule(std::uint8_t code) {
  if (state_.InsertMode) InsertCell();
  WriteAndAdvance(code);
}

void LocalScreen::WriteAndAdvance(std::uint8_t code) {
  screen_.Set(state_.CursorRow, state_.CursorColumn, Cell{code, state_.CurrentAttribute});
  AdvanceCursor();
}

// There is no pending wrap: writing the last column moves the cursor to the next row at once.
void LocalScreen::AdvanceCursor() {
  if (++state_.CursorColumn <= state_.WinRight) return;
  state_.CursorColumn = state_.WinLeft;
  LineFeed();
}

// Writes the leading bytes of `text` that the text rule would only write as glyphs, as far
// as the cursor's row reaches, and returns how many it took.
std::size_t LocalScreen::WritePlainRun(std::string_view text) {
  const std::size_t room = static_cast<std::size_t>(state_.WinRight - state_.CursorColumn + 1);
  const std::size_t limit = std::min(room, text.size());
  std::size_t n = 0;
  while (n < limit && !IsTextControl(static_cast<std::uint8_t>(text[n]))) ++n;
  if (n == 0) return 0;
  screen_.WriteRun(state_.CursorRow, state_.CursorColumn, text.substr(0, n),
                   state_.CurrentAttribute);
  state_.CursorColumn += static_cast<int>(n) - 1;
  AdvanceCursor();
  return n;
}

void LocalScreen::ClearWindow() {
  LocalScreenState& s = state_;
  screen_.ScrollRect(s.WinTop, s.WinLeft, s.WinBottom, s.WinRight, s.WinBottom - s.WinTop + 1,
                     true, s.CurrentAttribute);
  s.CursorColumn = s.WinLeft;
  s.CursorRow = s.WinTop;
}

void LocalScreen::LineFeed() {
  LocalScreenState& s = state_;
  if (s.CursorRow < s.WinBottom) {
    ++s.CursorRow;
    return;
  }
  s.CursorRow = s.WinBottom;
  screen_.ScrollRect(s.WinTop, s.WinLeft, s.WinBottom, s.WinRight, 1, true, s.CurrentAttribute);
}

void LocalScreen::ClampToWindow(int& column, int& row) const {
  column = std::clamp(column, state_.WinLeft, state_.WinRight);
  row = std::clamp(row, state_.WinTop, state_.WinBottom);
}

void LocalScreen::BlankToRightEdge() {
  const LocalScreenState& s = state_;
  screen_.FillRect(s.CursorRow, s.CursorColumn, s.CursorRow, s.WinRight,
                   Cell{' ', s.CurrentAttribute});
}

}  // namespace pollwright
