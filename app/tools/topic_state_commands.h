// The commands that change a topic's state: close (now or at a local time), reopen, hide and
// unhide. Each checks that the topic exists and writes the states' file only when the state
// changes.
#pragma once

#include "app/tools/poll_arguments.h"
#include "doorkit/devices/text_output.h"

namespace pollwright {

// Gives the exit status; says what was done on `out`, what stood in the way on `errors`.
int ChangeTopicState(const PollArguments& arguments, TextOutput& out, TextOutput& errors);

}  // namespace pollwright
