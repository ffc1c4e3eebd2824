// Blanking parts of the caller's screen: the main menu's work area, which every screen drawn
// over the menu's background clears before it draws, and whole rows for the results screen.
#pragma once

#include "app/screens/poll_app.h"

namespace pollwright {

// The work area: rows 7 to 18, columns 5 to 76.
inline constexpr int kWorkAreaFirstRow = 7;
inline constexpr int kWorkAreaLastRow = 18;
inline constexpr int kWorkAreaFirstColumn = 5;
inline constexpr int kWorkAreaWidth = 72;

// Each row of the work area overwritten with 72 spaces (one DoorPrint per space), then a bare
// line end from the end of the last row.
void ClearWorkArea(PollApp& app);

// Rows `first` to `last` overwritten from column 1 with 78 spaces each (one DoorPrint per
// space), then a bare line end.
void BlankRows(PollApp& app, int first, int last);

}  // namespace pollwright
