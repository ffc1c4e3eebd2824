// libFuzzer target of the local screen interpreter: any bytes, fed once whole and once in
// pieces, must leave the cursor and the saved position inside the window, the status rows
// 24 and 25 untouched and the collected sequence state bounded; both feeds must agree.
// Built by scripts/fuzz-interpreter.sh, not by the normal build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/text_screen.h"
#include "tests/screen/screen_fixture.h"

namespace {

using pollwright::LocalScreen;
using pollwright::TextScreen;
using pollwright::testing::InvariantsHold;
using pollwright::testing::WriteStatusRows;

// A small repeat bound keeps each input quick; the code that cuts repeats off runs more often.
constexpr std::size_t kRepeatBudget = std::size_t{1} << 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextScreen bytewise;
  WriteStatusRows(bytewise);
  LocalScreen bytewiseLocal(bytewise, LocalScreen::kLastTextRow, kRepeatBudget);
  for (std::size_t i = 0; i < size; ++i) {
    bytewiseLocal.PutChar(data[i]);
    if (!InvariantsHold(bytewiseLocal, bytewise)) __builtin_trap();
  }

  // The same bytes as texts cut where the first byte says.
  TextScreen pieces;
  WriteStatusRows(pieces);
  LocalScreen piecesLocal(pieces, LocalScreen::kLastTextRow, kRepeatBudget);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 97;
  for (std::size_t at = 0; at < size; at += step) piecesLocal.PutText(text.substr(at, step));
  if (!InvariantsHold(piecesLocal, pieces)) __builtin_trap();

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
