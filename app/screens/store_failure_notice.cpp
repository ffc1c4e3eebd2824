// Showing a data-file failure to the caller and on the status row.
#include "app/screens/store_failure_notice.h"

#include "app/screens/screen_steps.h"
#include "app/screens/work_area.h"

namespace pollwright {

void ShowStoreFailure(PollApp& app, const StoreError& error, ScreenArea area) {
  constexpr int kStatusWidth = 78;
  switch (area) {
    case ScreenArea::WorkArea:
      ClearWorkArea(app);
      break;
    case ScreenArea::WholeScreen:
      BlankRows(app, 2, 22);
      break;
  }
  const ProgramColours& c = app.colours;
  // A message shorter than the limit passes whole, since substr stops at the end of the text.
  app.door.DoorStatusMessage(std::string_view(error.message).substr(0, kStatusWidth));
  // The cut applies to the message alone, before the colour codes go in front, so the codes use up
  // none of the visible width.
  PrintAt(app.door, 12, kWorkAreaFirstColumn,
          c.AnsiBold + c.AnsiRed + error.message.substr(0, kWorkAreaWidth));
  PrintAt(app.door, 14, kWorkAreaFirstColumn, c.AnsiHiMagenta + "Press a key...");
  app.door.DoorWaitAnyKey();
}

}  // namespace pollwright
