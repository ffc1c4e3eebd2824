// Output to the caller and the local screen, and the cursor, clear-screen and centring
// sequences of the caller's emulation (plain text, ANSI or AVATAR).
#include "doorkit/door.h"

#include <algorithm>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kAvatarCommand = '\x16';  // ^V
constexpr char kAvatarGoto = '\x08';     // ^H after ^V: cursor to row, column
constexpr int kLineWidth = 80;
constexpr std::string_view kAnsiClear = "\x1b[0m\x1b[2J";

bool IsAnsi(std::int16_t emulationMode) { return emulationMode == 1; }
bool IsAvatar(std::int16_t emulationMode) { return emulationMode > 1; }

// An AVATAR row or column travels as one byte; values beyond it are held to 1..255.
char AvatarByte(int value) { return static_cast<char>(std::clamp(value, 1, 255)); }

std::int16_t Clamp16(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767));
}

std::string AvatarGoto(int row, int column) {
  return {kAvatarCommand, kAvatarGoto, AvatarByte(row), AvatarByte(column)};
}

}  // namespace

void Door::DoorPrint(std::string_view text) {
  DoorPrintNoPoll(text);
  DoorPoll(0);
}

// One print of the text and the line end, without joining them first: the caller gets both
// before the local screen shows either, and the cursor is shown and the time checked once.
void Door::DoorPrintLine(std::string_view text) {
  port_->SendText(text);
  port_->SendText(kitLineEnd_);
  sink_.PutText(text);
  sink_.PutText(kitLineEnd_);
  sink_.ShowCursor();
  DoorPoll(0);
}

void Door::DoorPrintNoPoll(std::string_view text) {
  port_->SendText(text);
  LocalPrint(text);
}

void Door::LocalPrint(std::string_view text) {
  sink_.PutText(text);
  sink_.ShowCursor();
}

void Door::DoorNewLines(std::int16_t n) {
  for (std::int16_t i = 0; i < n; ++i) DoorPrint(kitLineEnd_);
}

void Door::DoorEraseBack(std::int16_t n) {
  for (std::int16_t i = 0; i < n; ++i) DoorPrint(kitRubout_);
}

void Door::DoorGotoXY(int row, int column) {
  if (IsAvatar(emulationMode_)) {
    DoorPrint(AvatarGoto(row, column));
    return;
  }
  if (IsAnsi(emulationMode_)) {
    DoorPrint(std::string{kEscape} + "[" + NumberText(Clamp16(row)) + ";" +
              NumberText(Clamp16(column)) + "H");
    return;
  }
  // Plain text can only move down (line ends) and right (spaces) from the local cursor.
  DoorNewLines(Clamp16(static_cast<long long>(row) - sink_.CursorRow()));
  const long long spaces = static_cast<long long>(column) - sink_.CursorColumn() + 1;
  if (spaces > 0) DoorPrint(std::string(static_cast<std::size_t>(Clamp16(spaces)), ' '));
}

void Door::DoorCls() {
  DoorPrint(IsAnsi(emulationMode_) ? kAnsiClear : std::string_view(kitFormFeed_));
  DoorPoll(0);
  DoorPoll(1);
}

// A text too long to be padded (a negative pad, or in ANSI a negative move) comes back as it
// is: it starts where the cursor stands.
std::string Door::DoorCentre(std::string_view text) const {
  const long long pad = (kLineWidth - static_cast<long long>(text.size())) / 2;
  const std::string plain(text);
  if (IsAvatar(emulationMode_)) {
    if (pad < 0) return plain;
    return AvatarGoto(sink_.CursorRow() + 1, static_cast<int>(pad) + 1) + plain;
  }
  if (IsAnsi(emulationMode_)) {
    if (pad - 1 < 0) return plain;
    return std::string{kEscape} + "[" + NumberText(Clamp16(pad - 1)) + "C" + plain;
  }
  if (pad < 0) return plain;
  return std::string(static_cast<std::size_t>(pad), ' ') + plain;
}

}  // namespace pollwright
