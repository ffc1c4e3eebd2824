// LocalScreenState: everything the local screen's byte interpreter remembers between bytes,
// in one plain object: the window, the cursor, the current attribute, the ANSI parser state,
// the ANSI music state and the AVATAR state. The interpreter (LocalScreen) owns one; tests
// read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pollwright {

// Where the byte stream stands.
enum class SeqState : std::uint8_t {
  Text = 0,      // plain text
  Escape = 1,    // after ESC
  Sequence = 2,  // inside a multi-byte sequence: ANSI parameters, ANSI music or AVATAR
};

// ANSI music: ESC [M, then "F", then the music text, then ^N.
enum class MusicState : std::uint8_t {
  None = 0,
  ExpectF = 1,     // after ESC [M
  Collecting = 2,  // collecting the music text
};

// The AVATAR command whose argument bytes are being collected. The values below 26 are the
// command bytes themselves; 26 to 28 are the stages of the two repeats.
enum class AvatarCommand : std::uint8_t {
  None = 0,
  SetAttribute = 1,
  CursorPosition = 8,
  ScrollAreaUp = 10,
  ScrollAreaDown = 11,
  ClearArea = 12,
  FillArea = 13,
  RepeatPatternLength = 25,  // ^V ^Y: the pattern length
  RepeatCharacter = 26,      // ^Y: the character and the count
  RepeatPatternText = 27,    // ^V ^Y: the pattern bytes
  RepeatPatternCount = 28,   // ^V ^Y: the count
};

// An ANSI number of four digits or more is refused once it has reached 199, so 1989 is the
// largest; ten numbers at most are stored.
inline constexpr int kCsiLargestBeforeDigit = 199;
inline constexpr int kCsiStoredParameters = 10;

// `AvatarCount` after ^V: the next byte is a command byte.
inline constexpr int kAvatarCommandNext = -1;

struct LocalScreenState {
  // The window, inclusive and 1-based; rows 24 and 25 stay outside it.
  int WinLeft = 1;
  int WinTop = 1;
  int WinRight = 80;
  int WinBottom = 23;

  // Where the next printable byte goes; always inside the window.
  int CursorColumn = 1;
  int CursorRow = 1;
  int SavedColumn = 1;
  int SavedRow = 1;

  std::uint8_t CurrentAttribute = 7;
  // ANSI colour number 0..7 to PC colour.
  std::array<std::uint8_t, 8> ColourMap = {0, 4, 2, 6, 1, 5, 3, 7};

  // The enum types are qualified here because the fields carry the same names.
  pollwright::SeqState SeqState = pollwright::SeqState::Text;
  pollwright::MusicState MusicState = pollwright::MusicState::None;
  std::string MusicText;  // never played; kept to a bounded length

  std::array<int, 11> CsiParams = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int CsiValue = 0;
  int CsiCount = 0;
  bool CsiDigitSeen = false;

  // 0 no AVATAR sequence open, kAvatarCommandNext after ^V, n > 0 argument bytes awaited.
  int AvatarCount = 0;
  pollwright::AvatarCommand AvatarCommand = pollwright::AvatarCommand::None;
  std::string AvatarArgs;  // at most 255 bytes
  std::string RepeatText;  // at most 255 bytes
  bool InsertMode = false;
};

}  // namespace pollwright
