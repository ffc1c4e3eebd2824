// A watcher: the sysop's terminal attached to a running door as a full console. The door's
// screen arrives as changed cells and is drawn by the same curses console the door uses on a
// terminal; the sysop's keys go to the door as from that console, except the detach key
// (Alt-D), which is the watcher's own. The sysop's shell (Alt-J) runs here, on this terminal
// as this user, when the door asks for it.
#pragma once

#include <memory>
#include <string>

#include "doorkit/devices/termination_flag.h"
#include "doorkit/platform/console_client.h"
#include "doorkit/platform/held_signals.h"
#include "doorkit/platform/sysop_console.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

class ConsoleWatcher {
 public:
  // How watching ended.
  enum class End { kDetached, kDoorEnded, kTerminalGone, kStopped, kBadDoor };

  ConsoleWatcher(ConsoleClient& door, SysopConsole& console, const TerminationFlag& stop)
      : door_(door), console_(console), stop_(stop) {}
  // Runs until one of the ends; `why` holds the door's words for a bad frame.
  End Run(std::string& why);

 private:
  // Takes what the door has sent; false when watching has to end (`end` says how).
  bool TakeFromDoor(End& end, std::string& why);
  bool Take(const Frame& frame, End& end, std::string& why);
  // Sends the sysop's keys; false when the sysop detached.
  bool PassKeys();
  void RunShell();

  ConsoleClient& door_;
  SysopConsole& console_;
  const TerminationFlag& stop_;
  TextScreen mirror_;
  const HeldSignals* held_ = nullptr;  // while Run runs
  // The sysop sent Alt-J and the door may answer with the shell; a shell the sysop did not
  // ask for is never run.
  bool shellAsked_ = false;
};

}  // namespace pollwright
