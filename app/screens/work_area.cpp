// Blanking the work area and whole rows of the caller's screen.
#include "app/screens/work_area.h"

namespace pollwright {
namespace {

// The cursor to (`row`, `column`), then `count` spaces (at most a whole row), each its own
// print.
void SendSpacesAt(Door& door, int row, int column, int count) {
  static constexpr std::string_view kSpaces =
      "                                                                                ";
  door.DoorPrintEachAt(row, column, kSpaces.substr(0, static_cast<std::size_t>(count)));
}

}  // namespace

void ClearWorkArea(PollApp& app) {
  for (int row = kWorkAreaFirstRow; row <= kWorkAreaLastRow; ++row) {
    SendSpacesAt(app.door, row, kWorkAreaFirstColumn, kWorkAreaWidth);
  }
  app.door.DoorPrintLine("");
}

void BlankRows(PollApp& app, int first, int last) {
  constexpr int kRowWidth = 78;
  for (int row = first; row <= last; ++row) {
    SendSpacesAt(app.door, row, 1, kRowWidth);
  }
  app.door.DoorPrintLine("");
}

}  // namespace pollwright
