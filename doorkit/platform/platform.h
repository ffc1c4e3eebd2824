// The operating system as the door kit sees it: one narrow interface per device, bundled so
// the session can be handed all of them at once (the Linux ones by the program, fakes by the
// kit's unit tests).
#pragma once

#include "doorkit/platform/command_shell.h"
#include "doorkit/platform/console_display.h"
#include "doorkit/platform/input_waiter.h"
#include "doorkit/platform/line_opener.h"
#include "doorkit/platform/local_keyboard.h"
#include "doorkit/platform/multitasker.h"
#include "doorkit/platform/program_end.h"
#include "doorkit/platform/termination_flag.h"
#include "doorkit/platform/tick_clock.h"

namespace pollwright {

struct Platform {
  TickClock& clock;
  InputWaiter& waiter;
  LocalKeyboard& keyboard;
  ConsoleDisplay& display;
  CommandShell& shell;
  LineOpener& lines;
  Multitasker& multitasker;
  ProgramEnd& end;
  TerminationFlag& termination;
};

}  // namespace pollwright
