// The door's devices on Linux, one of each, owned together and handed to the session as the
// Platform bundle: the wall-clock tick count, poll() waiting, the sysop's console (display
// and keyboard), the shell, the caller's line, no multitasker, the process end and the
// hang-up and terminate signals.
#pragma once

#include <memory>
#include <string>

#include "charset/caller_charset.h"
#include "doorkit/platform/linux_line_opener.h"
#include "doorkit/platform/no_multitasker.h"
#include "doorkit/devices/platform.h"
#include "doorkit/platform/poll_input_waiter.h"
#include "doorkit/platform/posix_command_shell.h"
#include "doorkit/platform/process_end.h"
#include "doorkit/platform/signal_termination_flag.h"
#include "doorkit/platform/sysop_console.h"
#include "doorkit/platform/wall_clock_ticks.h"

namespace pollwright {

class LinuxPlatform {
 public:
  // Opens the console by POLLWRIGHT_CONSOLE (or the controlling terminal when it is not the
  // caller's line) and installs the signal handlers. The caller's line speaks `charset`.
  explicit LinuxPlatform(Charset charset = Charset::Cp437);
  ~LinuxPlatform();  // hands the console terminal back
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& platform() { return platform_; }
  // Why the console named by POLLWRIGHT_CONSOLE could not be opened (the door then runs
  // without one); empty when there was no such failure.
  const std::string& ConsoleError() const { return consoleError_; }

 private:
  void LineTaken(int lineDescriptor);

  std::string consoleError_;
  std::unique_ptr<SysopConsole> console_;
  WallClockTicks clock_;
  PollInputWaiter waiter_;
  PosixCommandShell shell_;
  LinuxLineOpener lines_;
  NoMultitasker multitasker_;
  ProcessEnd end_;
  SignalTerminationFlag termination_;
  Platform platform_;
};

}  // namespace pollwright
