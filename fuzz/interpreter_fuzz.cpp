// libFuzzer target of the local screen interpreter: any bytes, fed once whole and once in
// pieces, must leave the cursor and the saved position inside the window, the status rows
// 24 and 25 untouched and the collected sequence state bounded; both feeds must agree.
// Built by scripts/fuzz-interpreter.sh, not by the normal build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "doorkit/local_screen.h"
#include "doorkit/text_screen.h"

namespace {

using pollwright::Cell;
using pollwright::LocalScreen;
using pollwright::TextScreen;

// A small repeat bound keeps each input quick; the code that cuts repeats off runs more often.
constexpr std::size_t kRepeatBudget = std::size_t{1} << 12;

void WriteStatusRows(TextScreen& screen) {
  screen.WriteCells(24, 1, "status row 24", 0x1F);
  screen.WriteCells(25, 1, "status row 25", 0x1F);
}

void CheckInvariants(const LocalScreen& local, const TextScreen& screen,
                     const TextScreen& status) {
  const auto& s = local.State();
  if (s.CursorRow < 1 || s.CursorRow > 23 || s.CursorColumn < 1 || s.CursorColumn > 80) {
    __builtin_trap();
  }
  if (s.SavedRow < 1 || s.SavedRow > 23 || s.SavedColumn < 1 || s.SavedColumn > 80) {
    __builtin_trap();
  }
  if (s.AvatarArgs.size() > 255 || s.RepeatText.size() > 255 ||
      s.MusicText.size() > LocalScreen::kMaxMusicText) {
    __builtin_trap();
  }
  for (int row = 24; row <= 25; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!(screen.At(row, column) == status.At(row, column))) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextScreen status;
  WriteStatusRows(status);

  TextScreen bytewise;
  WriteStatusRows(bytewise);
  LocalScreen bytewiseLocal(bytewise, LocalScreen::kLastTextRow, kRepeatBudget);
  for (std::size_t i = 0; i < size; ++i) {
    bytewiseLocal.PutChar(data[i]);
    CheckInvariants(bytewiseLocal, bytewise, status);
  }

  // The same bytes as texts cut where the first byte says.
  TextScreen pieces;
  WriteStatusRows(pieces);
  LocalScreen piecesLocal(pieces, LocalScreen::kLastTextRow, kRepeatBudget);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 97;
  for (std::size_t at = 0; at < size; at += step) piecesLocal.PutText(text.substr(at, step));
  CheckInvariants(piecesLocal, pieces, status);

  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!(pieces.At(row, column) == bytewise.At(row, column))) __builtin_trap();
    }
  }
  if (piecesLocal.CursorRow() != bytewiseLocal.CursorRow() ||
      piecesLocal.CursorColumn() != bytewiseLocal.CursorColumn() ||
      piecesLocal.CurrentAttribute() != bytewiseLocal.CurrentAttribute()) {
    __builtin_trap();
  }
  return 0;
}
