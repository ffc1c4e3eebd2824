// The door's devices on Linux, one of each, owned together and handed to the session as the
// Platform bundle: the wall-clock tick count, poll() waiting, the sysop's console (display
// and keyboard), the shell, the caller's line, no multitasker, the process end and the
// hang-up and terminate signals.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "doorkit/devices/multitasker.h"
#include "doorkit/devices/platform.h"
#include "doorkit/platform/console_factory.h"
#include "doorkit/platform/console_hub.h"
#include "doorkit/platform/linux_line_opener.h"
#include "doorkit/platform/offer_before_first_wait.h"
#include "doorkit/platform/poll_input_waiter.h"
#include "doorkit/platform/posix_command_shell.h"
#include "doorkit/platform/process_end.h"
#include "doorkit/platform/run_directory.h"
#include "doorkit/platform/signal_termination_flag.h"
#include "doorkit/platform/sysop_console.h"
#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {

class LinuxPlatform {
 public:
  // Opens the console `console` asks for (never the caller's line), keeps the line choice for
  // the kit to open and installs the signal handlers. The node's console socket at `place` is
  // offered when the door first waits, after the caller's first screen has left for the line;
  // why none is offered, if so, goes to `notices`. `shellAllowed`: the sysop chose that
  // console, so the shell may run on it (a watcher is always chosen).
  LinuxPlatform(LineChoice line, const ConsoleRequest& console, bool shellAllowed,
                ConsolePlace place, std::FILE* notices);
  ~LinuxPlatform();  // hands the console terminal back
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& platform() { return platform_; }
  // Why the named console could not be opened or taken (the door then runs without one);
  // empty when there was no such failure.
  const std::string& ConsoleError() const { return consoleError_; }

 private:
  void OfferSocket(const ConsolePlace& place, std::FILE* notices);

  std::string consoleError_;
  std::unique_ptr<SysopConsole> console_;
  WallClockTicks clock_;
  PollInputWaiter waiter_;
  OfferBeforeFirstWait firstWait_;
  PosixCommandShell shell_;
  ConsoleHub hub_;
  LinuxLineOpener lines_;
  NoMultitasker multitasker_;
  ProcessEnd end_;
  SignalTerminationFlag termination_;
  Platform platform_;
};

}  // namespace pollwright
