// Telling the caller and the sysop that a data file could not be used.
#pragma once

#include "app/screens/poll_app.h"
#include "app/store/topic_store.h"

namespace pollwright {

// Where the failing screen draws: inside the menu's work area, or over the whole screen (the
// results screen).
enum class ScreenArea { WorkArea, WholeScreen };

// Blanks the screen's area, shows the failure in plain words to the caller and on the sysop's
// status row, and waits for any key. The screen then returns to the menu.
void ShowStoreFailure(PollApp& app, const StoreError& error, ScreenArea area);

}  // namespace pollwright
