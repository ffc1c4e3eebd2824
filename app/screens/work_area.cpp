// Blanking the work area and whole rows of the caller's screen.
#include "app/screens/work_area.h"

namespace pollwright {
namespace {

// `count` spaces (at most a whole row), each its own print.
void SendSpaces(Door& door, int count) {
  static constexpr std::string_view kSpaces =
      "                                                                                ";
  door.DoorPrintEach(kSpaces.substr(0, static_cast<std::size_t>(count)));
}

}  // namespace

void ClearWorkArea(PollApp& app) {
  for (int row = kWorkAreaFirstRow; row <= kWorkAreaLastRow; ++row) {
    app.door.DoorGotoXY(row, kWorkAreaFirstColumn);
    SendSpaces(app.door, kWorkAreaWidth);
  }
  app.door.DoorPrintLine("");
}

void BlankRows(PollApp& app, int first, int last) {
  constexpr int kRowWidth = 78;
  for (int row = first; row <= last; ++row) {
    app.door.DoorGotoXY(row, 1);
    SendSpaces(app.door, kRowWidth);
  }
  app.door.DoorPrintLine("");
}

}  // namespace pollwright
