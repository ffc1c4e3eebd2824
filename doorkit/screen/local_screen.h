// LocalScreen: the byte interpreter of the sysop's local screen. It reads the door's output
// one byte at a time, the way the caller's terminal does (printable bytes, CR, LF, BS, TAB,
// FF, a subset of ANSI escape sequences, ANSI music, which is swallowed, and the AVATAR
// command set), and draws into a TextScreen, confined to the window of rows 1 to 23.
//
// It is a pure state machine: it changes only the TextScreen and its own state, does no
// input or output and never waits. It never fails: every byte either changes the screen or
// the state, or is dropped.
//
// Choices made where the byte stream leaves room:
// - ^V ^Y with pattern length 0: the count byte that follows is consumed and nothing is shown
//   (the same as a nested ^V ^Y 0 inside a pattern, which expands to nothing).
// - A ^V at the very end of a repeat pattern, or a nested repeat cut short by the end of the
//   pattern, is passed on unchanged as part of the expanded pattern, so its bytes take effect
//   as if they had been sent (see avatar_repeat.h for the bound on repeats).
// - An AVATAR scroll rectangle whose corners end up reversed after clamping changes nothing.
//   (Clear and fill rectangles run from the cursor down and right and cannot be reversed.)
// - The ANSI music text is never played, so only its first kMaxMusicText bytes are kept: a
//   music sequence that is never closed cannot grow memory without bound.
// - The window request is also checked for left and top at least 1.
//
// Files: local_screen.cpp (dispatch, text rule, window operations), local_screen_text.cpp
// (whole texts: glyph runs and colour and cursor sequences in one pass), local_screen_ansi.cpp
// (ANSI parameters, attributes, music), avatar_commands.cpp (AVATAR commands and their
// arguments), avatar_repeat.cpp (pattern repeats).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "doorkit/screen/attribute_table.h"
#include "doorkit/screen/avatar_repeat.h"
#include "doorkit/screen/local_screen_sink.h"
#include "doorkit/screen/local_screen_state.h"
#include "doorkit/screen/sequence_memo.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

struct CsiNumbers;

class LocalScreen final : public LocalScreenSink {
 public:
  static constexpr int kLastTextRow = 23;
  static constexpr std::size_t kMaxMusicText = 255;

  // Starts as LocalScreenInit leaves it. `lastTextRow` is the number of lines an AVATAR
  // scroll of 0 lines stands for; `repeatBudget` bounds the bytes fed by pattern repeats.
  explicit LocalScreen(TextScreen& screen, int lastTextRow = kLastTextRow,
                       std::size_t repeatBudget = RepeatFeeder::kDefaultBudget);

  // Attribute 7, no sequence open, the colour map, the window rows 1-23, the cursor and the
  // saved position at the window's top-left. The screen is not cleared and the AVATAR state
  // is left as it is.
  void LocalScreenInit();

  void PutChar(std::uint8_t code) override;
  // The same as PutChar of every byte of `text` in order, with runs of plain text written a
  // row piece at a time.
  void PutText(std::string_view text) override {
    // One byte alone (a space of a cleared area, a typed key): the byte rule itself.
    if (text.size() == 1) {
      PutChar(static_cast<std::uint8_t>(text[0]));
      return;
    }
    // The line end of a printed line, in plain text: the text rule's CR and LF.
    if (text.size() == 2 && text[0] == '\r' && text[1] == '\n' && InPlainText()) {
      state_.CursorColumn = state_.WinLeft;
      LineFeed();
      return;
    }
    PutLongerText(text);
  }
  // In plain text, numbers of one or two digits place the cursor as the sequence's final
  // byte would; anything else is read byte by byte.
  void PutCursorPlacing(std::string_view move, int row, int column) override {
    if (InPlainText() && static_cast<unsigned>(row) < 100 && static_cast<unsigned>(column) < 100) {
      state_.AvatarCount = 0;  // what the text rule does at the ESC
      state_.CursorRow = std::min((row == 0 ? 1 : row) + state_.WinTop - 1, state_.WinBottom);
      state_.CursorColumn =
          std::min((column == 0 ? 1 : column) + state_.WinLeft - 1, state_.WinRight);
      return;
    }
    PutText(move);
  }
  int CursorRow() const override { return state_.CursorRow; }
  int CursorColumn() const override { return state_.CursorColumn; }
  void ShowCursor() override { screen_.SetVisibleCursor(state_.CursorRow, state_.CursorColumn); }
  void PutTextAndShowCursor(std::string_view text) override {
    PutText(text);
    ShowCursor();
  }

  const LocalScreenState& State() const { return state_; }
  std::uint8_t CurrentAttribute() const { return state_.CurrentAttribute; }
  bool InsertMode() const { return state_.InsertMode; }
  void SetLastTextRow(int rows) { lastTextRow_ = rows; }
  // Whether the pattern repeats run by the latest byte that started any were cut off by their
  // bound. Bytes that start no repeat leave the answer as it was: false until a first repeat.
  bool RepeatCutOff() const { return repeats_.CutOff(); }

 private:
  // Outside every sequence, with insertion off: where the whole-text rules apply.
  bool InPlainText() const {
    return state_.SeqState == SeqState::Text && !state_.InsertMode &&
           state_.MusicState == MusicState::None;
  }

  // local_screen.cpp
  void Interpret(std::uint8_t code);
  void TextRule(std::uint8_t code);
  void PrintableRule(std::uint8_t code);
  void WriteAndAdvance(std::uint8_t code);
  // There is no pending wrap: writing the last column moves the cursor to the next row at
  // once.
  void AdvanceCursor() {
    if (++state_.CursorColumn <= state_.WinRight) return;
    state_.CursorColumn = state_.WinLeft;
    LineFeed();
  }
  void SetWindow(int left, int top, int right, int bottom);
  void ClearWindow();
  void LineFeed();
  void ClampToWindow(int& column, int& row) const;
  void BlankToRightEdge();

  // local_screen_ansi.cpp
  void StartCsi();
  void AnsiRule(std::uint8_t code);
  void AnsiFinal(std::uint8_t code);
  void StoreNumber();
  int Param(int slot) const;
  void AttributeParameters();
  void ApplyAttribute(int value);
  void MusicRule(std::uint8_t code);
  void EndSequenceThenText(std::uint8_t code);

  // local_screen_text.cpp
  [[gnu::noinline]] void PutLongerText(std::string_view text);
  const char* WritePlainRun(const char* p, const char* end);
  const char* TakeShortSequence(const char* p, const char* end);
  const char* TakeCsi(const char* p, const char* end);
  [[gnu::noinline]] const char* ReadCsi(const char* p, const char* end, std::uint64_t key);
  bool TakeCsiFinal(std::uint8_t code, CsiNumbers& numbers);
  void Remember(std::uint64_t key, std::uint8_t final, const CsiNumbers& numbers);
  void ApplyEffect(const SequenceEffect& effect);
  const char* SequenceByteByByte(const char* p, const char* end);

  // avatar_commands.cpp
  void StartAvatarCommand();
  void StartCharacterRepeat();
  void AvatarCommandRule(std::uint8_t code);
  void Collect(AvatarCommand command, int count);
  void AvatarArgumentRule(std::uint8_t code);
  void RunAvatarCommand();
  void RepeatCharacter(std::uint8_t character, int count);
  void EndSimpleCommand();
  void MoveCursor(int rowStep, int columnStep);
  void ScrollArea(bool up);
  void FillArea(std::uint8_t attribute, std::uint8_t character, int lines, int columns);
  void InsertCell();
  void DeleteCharacter();

  // avatar_repeat.cpp
  void RepeatPattern(std::string_view pattern, int count);
  void FeedRepeats();

  TextScreen& screen_;
  LocalScreenState state_;
  RepeatFeeder repeats_;
  AttributeTable attributes_{state_.ColourMap};  // made again by LocalScreenInit
  SequenceMemo memo_;                            // emptied by LocalScreenInit
  int lastTextRow_;
};

}  // namespace pollwright
