// The ANSI half of the local screen interpreter: the bytes after ESC [, the attribute
// parameters of ESC [...m, and ANSI music (ESC [MF ... ^N), which is swallowed.
#include "doorkit/screen/local_screen.h"

#include <algorithm>

#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

void LocalScreen::StartCsi() {
  state_.SeqState = SeqState::Sequence;
  state_.CsiParams.fill(1);
  state_.CsiValue = 0;
  state_.CsiCount = 0;
  state_.CsiDigitSeen = false;
}

void LocalScreen::AnsiRule(std::uint8_t code) {
  LocalScreenState& s = state_;
  if (code >= '0' && code <= '9') {
    if (s.CsiValue >= kCsiLargestBeforeDigit) {
      EndSequenceThenText(code);
      return;
    }
    s.CsiValue = s.CsiValue * 10 + (code - '0');
    s.CsiDigitSeen = true;
    return;
  }
  if (code == ';') {
    StoreNumber();
    return;
  }
  if (code == 'M') {
    s.MusicState = MusicState::ExpectF;
    return;
  }
  AnsiFinal(code);
}

// Every final byte ends the sequence; one the interpreter does not know is then text.
void LocalScreen::AnsiFinal(std::uint8_t code) {
  LocalScreenState& s = state_;
  s.SeqState = SeqState::Text;
  switch (code) {
    case 'H':
    case 'f':
      StoreNumber();
      s.CursorRow = std::min(Param(0) + s.WinTop - 1, s.WinBottom);
      s.CursorColumn = std::min(Param(1) + s.WinLeft - 1, s.WinRight);
      return;
    case 'A':
      StoreNumber();
      s.CursorRow = std::max(s.CursorRow - Param(0), s.WinTop);
      return;
    case 'B':
      StoreNumber();
      s.CursorRow = std::min(s.CursorRow + Param(0), s.WinBottom);
      return;
    case 'C':
      StoreNumber();
      s.CursorColumn = std::min(s.CursorColumn + Param(0), s.WinRight);
      return;
    case 'D':
      StoreNumber();
      s.CursorColumn = std::max(s.CursorColumn - Param(0), s.WinLeft);
      return;
    case 's':
      s.SavedColumn = s.CursorColumn;
      s.SavedRow = s.CursorRow;
      return;
    case 'u':
      s.CursorColumn = s.SavedColumn;
      s.CursorRow = s.SavedRow;
      return;
    case 'J':
      ClearWindow();
      return;
    case 'K':
      BlankToRightEdge();
      return;
    case 'm':
      StoreNumber();
      AttributeParameters();
      return;
    case 'n':
      return;
    default:
      TextRule(code);
      return;
  }
}

// An empty parameter (ESC [;5H) is skipped, so the next number takes its slot; past ten
// numbers nothing more is stored.
void LocalScreen::StoreNumber() {
  LocalScreenState& s = state_;
  if (s.CsiCount >= kCsiStoredParameters || !s.CsiDigitSeen) return;
  s.CsiParams[static_cast<std::size_t>(s.CsiCount)] = s.CsiValue;
  ++s.CsiCount;
  s.CsiValue = 0;
  s.CsiDigitSeen = false;
}

// Parameter `slot`: 1 when it was never given or given as 0.
int LocalScreen::Param(int slot) const {
  const int value = state_.CsiParams[static_cast<std::size_t>(slot)];
  return value == 0 ? 1 : value;
}

void LocalScreen::AttributeParameters() {
  if (state_.CsiCount == 0) {
    ApplyAttribute(0);
    return;
  }
  for (int i = 0; i < state_.CsiCount; ++i)
    ApplyAttribute(state_.CsiParams[static_cast<std::size_t>(i)]);
}

void LocalScreen::ApplyAttribute(int value) {
  state_.CurrentAttribute = attributes_.After(state_.CurrentAttribute, value);
}

void LocalScreen::MusicRule(std::uint8_t code) {
  LocalScreenState& s = state_;
  switch (s.MusicState) {
    case MusicState::None:
      return;
    case MusicState::ExpectF:
      if (code == 'F') {
        s.MusicState = MusicState::Collecting;
        s.MusicText.clear();
        return;
      }
      s.MusicState = MusicState::None;
      EndSequenceThenText(code);
      return;
    case MusicState::Collecting:
      if (code == kCtrlN || code == kEscape) {
        s.MusicText.clear();
        s.MusicState = MusicState::None;
        s.SeqState = SeqState::Text;
        if (code == kEscape) TextRule(code);
        return;
      }
      if (s.MusicText.size() < kMaxMusicText) s.MusicText.push_back(static_cast<char>(code));
      return;
  }
}

void LocalScreen::EndSequenceThenText(std::uint8_t code) {
  state_.SeqState = SeqState::Text;
  TextRule(code);
}

}  // namespace pollwright
