// The AVATAR half of the local screen interpreter: the command byte after ^V, the argument
// bytes of the commands that take them, and what each command does. Pattern repeats are fed
// in avatar_repeat.cpp.
#include "doorkit/screen/local_screen.h"

#include <algorithm>

namespace pollwright {

namespace {

std::uint8_t ArgumentAt(const std::string& args, std::size_t index) {
  return static_cast<std::uint8_t>(args[index]);
}

}  // namespace

void LocalScreen::StartAvatarCommand() {
  state_.AvatarCount = kAvatarCommandNext;
  state_.AvatarArgs.clear();
  state_.SeqState = SeqState::Sequence;
}

void LocalScreen::StartCharacterRepeat() {
  state_.AvatarCount = 2;
  state_.AvatarArgs.clear();
  state_.AvatarCommand = AvatarCommand::RepeatCharacter;
  state_.SeqState = SeqState::Sequence;
}

void LocalScreen::AvatarCommandRule(std::uint8_t code) {
  LocalScreenState& s = state_;
  s.AvatarCount = 0;
  switch (code) {
    case 1:
      Collect(AvatarCommand::SetAttribute, 1);
      return;
    case 2:
      EndSimpleCommand();
      s.CurrentAttribute = static_cast<std::uint8_t>(s.CurrentAttribute | 0x80);
      return;
    case 3:
      MoveCursor(-1, 0);
      return;
    case 4:
      MoveCursor(1, 0);
      return;
    case 5:
      MoveCursor(0, -1);
      return;
    case 6:
      MoveCursor(0, 1);
      return;
    case 7:
      EndSimpleCommand();
      BlankToRightEdge();
      return;
    case 8:
      Collect(AvatarCommand::CursorPosition, 2);
      return;
    case 9:
      s.InsertMode = true;
      s.SeqState = SeqState::Text;
      return;
    case 10:
      Collect(AvatarCommand::ScrollAreaUp, 5);
      return;
    case 11:
      Collect(AvatarCommand::ScrollAreaDown, 5);
      return;
    case 12:
      Collect(AvatarCommand::ClearArea, 3);
      return;
    case 13:
      Collect(AvatarCommand::FillArea, 4);
      return;
    case 14:
      EndSimpleCommand();
      DeleteCharacter();
      return;
    case 25:
      Collect(AvatarCommand::RepeatPatternLength, 1);
      return;
    default:
      // Unassigned: the ^V is dropped and the byte is text.
      EndSequenceThenText(code);
      return;
  }
}

// Every collecting command but the pattern repeat switches insert mode off.
void LocalScreen::Collect(AvatarCommand command, int count) {
  if (command != AvatarCommand::RepeatPatternLength) state_.InsertMode = false;
  state_.AvatarCommand = command;
  state_.AvatarCount = count;
  state_.AvatarArgs.clear();
}

void LocalScreen::AvatarArgumentRule(std::uint8_t code) {
  state_.AvatarArgs.push_back(static_cast<char>(code));
  if (static_cast<int>(state_.AvatarArgs.size()) < state_.AvatarCount) return;
  state_.AvatarCount = 0;
  state_.SeqState = SeqState::Text;
  RunAvatarCommand();
}

void LocalScreen::RunAvatarCommand() {
  LocalScreenState& s = state_;
  const std::string& args = s.AvatarArgs;
  switch (s.AvatarCommand) {
    case AvatarCommand::None:
      return;
    case AvatarCommand::SetAttribute:
      s.CurrentAttribute = ArgumentAt(args, 0);
      return;
    case AvatarCommand::CursorPosition:
      s.CursorRow = ArgumentAt(args, 0);
      s.CursorColumn = ArgumentAt(args, 1);
      ClampToWindow(s.CursorColumn, s.CursorRow);
      return;
    case AvatarCommand::ScrollAreaUp:
      ScrollArea(true);
      return;
    case AvatarCommand::ScrollAreaDown:
      ScrollArea(false);
      return;
    case AvatarCommand::ClearArea:
      FillArea(ArgumentAt(args, 0), ' ', ArgumentAt(args, 1), ArgumentAt(args, 2));
      return;
    case AvatarCommand::FillArea:
      FillArea(ArgumentAt(args, 0), ArgumentAt(args, 1), ArgumentAt(args, 2), ArgumentAt(args, 3));
      return;
    case AvatarCommand::RepeatCharacter:
      RepeatCharacter(ArgumentAt(args, 0), ArgumentAt(args, 1));
      return;
    case AvatarCommand::RepeatPatternLength: {
      // A pattern of length 0 goes straight on to its count byte, which is consumed.
      const int length = ArgumentAt(args, 0);
      s.RepeatText.clear();
      s.AvatarCommand =
          length == 0 ? AvatarCommand::RepeatPatternCount : AvatarCommand::RepeatPatternText;
      s.AvatarCount = length == 0 ? 1 : length;
      s.AvatarArgs.clear();
      s.SeqState = SeqState::Sequence;
      return;
    }
    case AvatarCommand::RepeatPatternText:
      s.RepeatText = args;
      s.AvatarArgs.clear();
      s.AvatarCount = 1;
      s.AvatarCommand = AvatarCommand::RepeatPatternCount;
      s.SeqState = SeqState::Sequence;
      return;
    case AvatarCommand::RepeatPatternCount:
      RepeatPattern(s.RepeatText, ArgumentAt(args, 0));
      s.RepeatText.clear();
      return;
  }
}

// ^Y: the character is written as a glyph, whatever it is, and insert mode does not apply.
void LocalScreen::RepeatCharacter(std::uint8_t character, int count) {
  for (int i = 0; i < count; ++i) WriteAndAdvance(character);
}

// The commands without arguments, except insert mode on, end the sequence and switch insert
// mode off.
void LocalScreen::EndSimpleCommand() {
  state_.InsertMode = false;
  state_.SeqState = SeqState::Text;
}

void LocalScreen::MoveCursor(int rowStep, int columnStep) {
  LocalScreenState& s = state_;
  EndSimpleCommand();
  s.CursorRow = std::clamp(s.CursorRow + rowStep, s.WinTop, s.WinBottom);
  s.CursorColumn = std::clamp(s.CursorColumn + columnStep, s.WinLeft, s.WinRight);
}

// Arguments: lines, top, left, bottom, right. 0 lines blanks the area.
void LocalScreen::ScrollArea(bool up) {
  const std::string& args = state_.AvatarArgs;
  int lines = ArgumentAt(args, 0);
  int top = ArgumentAt(args, 1);
  int left = ArgumentAt(args, 2);
  int bottom = ArgumentAt(args, 3);
  int right = ArgumentAt(args, 4);
  ClampToWindow(left, top);
  ClampToWindow(right, bottom);
  if (top > bottom || left > right) return;
  if (lines == 0) lines = lastTextRow_;
  screen_.ScrollRect(top, left, bottom, right, lines, up, state_.CurrentAttribute);
}

// The rectangle from the cursor to `lines` rows below and `columns` columns right of it,
// clamped to the window; the cursor and the current attribute stay.
void LocalScreen::FillArea(std::uint8_t attribute, std::uint8_t character, int lines, int columns) {
  int bottom = state_.CursorRow + lines;
  int right = state_.CursorColumn + columns;
  ClampToWindow(right, bottom);
  screen_.FillRect(state_.CursorRow, state_.CursorColumn, bottom, right,
                   Cell{character, attribute});
}

// Insert mode: the cells from the cursor to the right edge move one cell right; the last
// one is lost.
void LocalScreen::InsertCell() {
  const int row = state_.CursorRow;
  for (int column = state_.WinRight; column > state_.CursorColumn; --column) {
    screen_.Set(row, column, screen_.At(row, column - 1));
  }
}

// The cells right of the cursor move one cell left; the right edge becomes a blank.
void LocalScreen::DeleteCharacter() {
  const int row = state_.CursorRow;
  for (int column = state_.CursorColumn; column < state_.WinRight; ++column) {
    screen_.Set(row, column, screen_.At(row, column + 1));
  }
  screen_.Set(row, state_.WinRight, Cell{' ', state_.CurrentAttribute});
}

}  // namespace pollwright
