// The ANSI half of the local screen interpreter: the bytes after ESC [, the attribute
// parameters of ESC [...m, and ANSI music (ESC [MF ... ^N), which is swallowed.
#include "doorkit/screen/local_screen.h"

#include <algorithm>

#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

namespace {

// A number of four digits or more is refused once it has reached 199, so 1989 is the largest.
constexpr int kLargestBeforeDigit = 199;
constexpr int kStoredParameters = 10;

}  // namespace

void LocalScreen::StartCsi() {
  state_.SeqState = SeqState::Sequence;
  state_.CsiParams.fill(1);
  state_.CsiValue = 0;
  state_.CsiCount = 0;
  state_.CsiDigitSeen = false;
}

std::size_t LocalScreen::TakeCsi(std::string_view text) {
  // What the text rule does with the ESC, then the '['.
  state_.SeqState = SeqState::Escape;
  state_.AvatarCount = 0;
  StartCsi();
  for (std::size_t i = 2; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code >= '0' && code <= '9' && state_.CsiValue < kLargestBeforeDigit) {
      state_.CsiValue = state_.CsiValue * 10 + (code - '0');
      state_.CsiDigitSeen = true;
      continue;
    }
    if (code == ';') {
      StoreNumber();
      continue;
    }
    if (code == 'm') {  // the commonest final, taken without the dispatch
      state_.SeqState = SeqState::Text;
      StoreNumber();
      AttributeParameters();
      return i + 1;
    }
    // Any other final byte, or one that ends the sequence otherwise: the rules byte by byte.
    AnsiRule(code);
    if (repeats_.Active()) FeedRepeats();
    return i + 1;
  }
  return text.size();  // the sequence goes on in the next text
}

void LocalScreen::AnsiRule(std::uint8_t code) {
  LocalScreenState& s = state_;
  if (code >= '0' && code <= '9') {
    if (s.CsiValue >= kLargestBeforeDigit) {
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
  if (s.CsiCount >= kStoredParameters || !s.CsiDigitSeen) return;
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
  for (int i = 0; i < state_.CsiCount; ++i) ApplyAttribute(state_.CsiParams[static_cast<std::size_t>(i)]);
}

void LocalScreen::ApplyAttribute(int value) {
  const int a = state_.CurrentAttribute;
  int result = a;
  if (value == 0) {
    result = 7;
  } else if (value == 1) {
    result = a | 0x08;
  } else if (value == 5) {
    result = a | 0x80;
  } else if (value == 7) {
    result = (a & 0x88) | ((a & 0x07) << 4) | ((a & 0x70) >> 4);
  } else if (value >= 30 && value <= 37) {
    result = (a & ~0x07) | state_.ColourMap[static_cast<std::size_t>(value - 30)];
  } else if (value >= 40 && value <= 47) {
    result = (a & ~0x70) | (state_.ColourMap[static_cast<std::size_t>(value - 40)] << 4);
  }
  state_.CurrentAttribute = static_cast<std::uint8_t>(result);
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
