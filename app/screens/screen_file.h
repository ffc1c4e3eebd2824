// Sending one of the sysop's screen files ("title.dat", "title2.dat", "main.dat") to the caller.
#pragma once

#include <string_view>

#include "app/screens/poll_app.h"

namespace pollwright {

// Sends the screen file `name` from the door's directory line by line, each line with
// DoorPrintLine. The file is found without regard to case, opened for reading only and closed
// once read. A missing, unreadable or empty file shows nothing: the session goes on without
// that screen, and the sysop's status row says which file is missing or empty.
void ShowScreenFile(PollApp& app, std::string_view name);

}  // namespace pollwright
