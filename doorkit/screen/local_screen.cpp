// The local screen interpreter's dispatch, its text rule and the window operations the ANSI
// and AVATAR rules share.
#include "doorkit/screen/local_screen.h"

#include <algorithm>

#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

// Takes the door's output a byte at a time and turns it into cells and cursor moves on the
// TextScreen. PutChar writes ordinary glyphs directly and hands the rest to Interpret, which picks
// a rule by SeqState, so a sequence can be spread over many calls. The rules share state_: window
// edges bound the cursor, and CurrentAttribute colours what is written or blanked. LocalScreenInit
// must run before any byte is taken.
LocalScreen::LocalScreen(TextScreen& screen, int lastTextRow, std::size_t repeatBudget)
    : screen_(screen), repeats_(repeatBudget), lastTextRow_(lastTextRow) {
  LocalScreenInit();
}

void LocalScreen::LocalScreenInit() {
  state_.CurrentAttribute = 7;
  state_.SeqState = SeqState::Text;
  state_.MusicState = MusicState::None;
  state_.ColourMap = {0, 4, 2, 6, 1, 5, 3, 7};
  attributes_ = AttributeTable(state_.ColourMap);
  memo_.Forget();  // its moves are held to the window, set below
  SetWindow(1, 1, TextScreen::kColumns, kLastTextRow);
  state_.CursorColumn = state_.WinLeft;
  state_.CursorRow = state_.WinTop;
  state_.SavedColumn = state_.WinLeft;
  state_.SavedRow = state_.WinTop;
}

// A request the grid cannot hold leaves the window the whole screen.
void LocalScreen::SetWindow(int left, int top, int right, int bottom) {
  // A bad request is replaced whole, not trimmed. Ordered edges also keep the std::clamp calls in
  // ClampToWindow valid.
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
      // The ESC is dropped and this byte is read as text, so a second ESC opens a new sequence.
      EndSequenceThenText(code);
      return;
    case SeqState::Sequence:
      // Music is tested first because it is a branch of an open ANSI sequence, where AvatarCount
      // is 0 and AnsiRule would otherwise get its bytes.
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
      // Set before the clear so the blanked cells take attribute 3, which then stays current.
      s.CurrentAttribute = 3;
      ClearWindow();
      return;
    case kEscape:
      s.SeqState = SeqState::Escape;
      // LocalScreenInit can leave an old count behind; nonzero, it would send the bytes after ESC
      // [ to the AVATAR rules.
      s.AvatarCount = 0;
      return;
    case kCarriageReturn:
      s.CursorColumn = s.WinLeft;
      return;
    case kLineFeed:
      LineFeed();
      return;
    case kBackspace:
      // At the left edge nothing is erased and the cursor does not climb to the row above.
      if (s.CursorColumn <= s.WinLeft) return;
      --s.CursorColumn;
      screen_.Set(s.CursorRow, s.CursorColumn, Cell{' ', s.CurrentAttribute});
      return;
    case kTab:
      // Stops are multiples of 8 in 1-based columns: 1 goes to 8, 8 to 16, and 80 would give 88
      // but is held at WinRight. No cells are written.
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

// The cursor is always inside the window, and the window inside the grid.
void LocalScreen::WriteAndAdvance(std::uint8_t code) {
  *screen_.CellsForWriting(state_.CursorRow, state_.CursorColumn) =
      Cell{code, state_.CurrentAttribute};
  AdvanceCursor();
}

void LocalScreen::ClearWindow() {
  LocalScreenState& s = state_;
  // Scrolling by the full height, 23 - 1 + 1 = 23 lines for rows 1 to 23, leaves no old row.
  screen_.ScrollRect(s.WinTop, s.WinLeft, s.WinBottom, s.WinRight, s.WinBottom - s.WinTop + 1, true,
                     s.CurrentAttribute);
  s.CursorColumn = s.WinLeft;
  s.CursorRow = s.WinTop;
}

// The column is kept; only a feed on the bottom row scrolls.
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
