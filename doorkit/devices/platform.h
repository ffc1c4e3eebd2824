// The operating system as the door kit sees it: one narrow interface per device, bundled so
// the session can be handed all of them at once (the Linux ones by the program, fakes by the
// kit's unit tests). A port of the door to another system provides these, and the caller's
// line behind LineOpener (serial/line_port.h); beyond them the kit uses only standard
// error, for a line that cannot be opened.
#pragma once

#include "doorkit/devices/command_shell.h"
#include "doorkit/devices/console_display.h"
#include "doorkit/devices/input_waiter.h"
#include "doorkit/devices/line_opener.h"
#include "doorkit/devices/local_keyboard.h"
#include "doorkit/devices/multitasker.h"
#include "doorkit/devices/program_end.h"
#include "doorkit/devices/termination_flag.h"
#include "doorkit/devices/tick_clock.h"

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
