// Output to the caller and the local screen, and the cursor, clear-screen and centring
// operations, each in the sequences of the caller's emulation.
#include "doorkit/door.h"

#include <algorithm>
#include <string>

#include "doorkit/emulation.h"
#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr int kLineWidth = 80;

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
  sink_.PutTextAndShowCursor(kitLineEnd_);
  DoorPoll(0);
}

// Each byte is a print of its own. While no time check is due, the checks after the bytes of
// the run, made at the tick just read, would each find what the last one found and do nothing
// (the bytes reach neither the clock nor the status rows), so the run goes out and onto the
// local screen as one text; a check that is due runs after the byte it follows, and the rest
// is looked at again.
void Door::DoorPrintEach(std::string_view text) {
  while (!text.empty()) {
    const std::uint32_t tick = platform_.clock.ReadTickCount();
    if (!TimeCheckDue(tick)) {
      DoorPrintNoPoll(text);
      RoutineTimeCheck(tick);
      return;
    }
    DoorPrint(text.substr(0, 1));
    text.remove_prefix(1);
  }
}

// A cursor move and the print after it are two prints, each with its time check. While none
// is due at the tick just read, both checks would find what the last one found, as in the run
// above, so the move and the text go out and onto the local screen as one; otherwise they are
// the two prints they stand for.
bool Door::PrintMovedAsOne(int row, int column, std::string_view text, std::string_view end) {
  const auto cursorTo = SequencesOf(emulation_).cursorTo;
  if (cursorTo == nullptr) return false;
  const std::uint32_t tick = platform_.clock.ReadTickCount();
  if (TimeCheckDue(tick)) return false;
  const CursorBytes move = cursorTo(row, column);
  port_->SendText(move.View());
  port_->SendText(text);
  if (!end.empty()) port_->SendText(end);
  if (emulation_ == Emulation::Ansi) {
    sink_.PutCursorPlacing(move.View(), row, column);
  } else {
    sink_.PutText(move.View());
  }
  if (end.empty()) {
    sink_.PutTextAndShowCursor(text);
  } else {
    sink_.PutText(text);
    sink_.PutTextAndShowCursor(end);
  }
  RoutineTimeCheck(tick);
  return true;
}

void Door::DoorPrintLineAt(int row, int column, std::string_view text) {
  if (PrintMovedAsOne(row, column, text, kitLineEnd_)) return;
  DoorGotoXY(row, column);
  DoorPrintLine(text);
}

void Door::DoorPrintEachAt(int row, int column, std::string_view text) {
  if (PrintMovedAsOne(row, column, text, {})) return;
  DoorGotoXY(row, column);
  DoorPrintEach(text);
}

void Door::DoorPrintNoPoll(std::string_view text) {
  port_->SendText(text);
  LocalPrint(text);
}

void Door::LocalPrint(std::string_view text) { sink_.PutTextAndShowCursor(text); }

void Door::DoorNewLines(std::int16_t n) {
  for (std::int16_t i = 0; i < n; ++i) DoorPrint(kitLineEnd_);
}

void Door::DoorEraseBack(std::int16_t n) {
  for (std::int16_t i = 0; i < n; ++i) DoorPrint(kitRubout_);
}

void Door::DoorGotoXY(int row, int column) {
  if (const auto cursorTo = SequencesOf(emulation_).cursorTo) {
    DoorPrint(cursorTo(row, column).View());
    return;
  }
  // Plain text can only move down (line ends) and right (spaces) from the local cursor.
  DoorNewLines(Clamp16(static_cast<long long>(row) - sink_.CursorRow()));
  const long long spaces = static_cast<long long>(column) - sink_.CursorColumn() + 1;
  if (spaces > 0) DoorPrint(std::string(static_cast<std::size_t>(Clamp16(spaces)), ' '));
}

void Door::DoorCls() {
  const char* clear = SequencesOf(emulation_).clear;
  DoorPrint(clear != nullptr ? std::string_view(clear) : std::string_view(kitFormFeed_));
  DoorPoll(0);
  DoorPoll(1);
}

// A text too long to be padded (a negative pad, or in ANSI a negative move) comes back as it
// is: it starts where the cursor stands.
std::string Door::DoorCentre(std::string_view text) const {
  const long long pad = (kLineWidth - static_cast<long long>(text.size())) / 2;
  return SequencesOf(emulation_).centred(text, pad, sink_.CursorRow());
}

}  // namespace pollwright
