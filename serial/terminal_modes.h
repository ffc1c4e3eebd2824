// A terminal the caller's line runs on: its settings saved, raw 8-bit mode while the door has
// the line, and the saved settings put back when the door lets go of it.
#pragma once

#include <termios.h>

namespace pollwright {

class TerminalModes {
 public:
  // Saves the settings of terminal `fd` and switches it to raw mode, with CLOCAL set when
  // `ignoreModemLines` (so the line works whatever the carrier line says). False, with errno
  // set and nothing changed, when `fd` is no terminal or its settings cannot be read.
  bool Enter(int fd, bool ignoreModemLines);
  // Puts the saved settings back. With `clearHangUpOnClose`, HUPCL is cleared first on the
  // settings in force and stays cleared in the saved ones, so letting go of the device does not
  // drop the caller.
  void Restore(bool clearHangUpOnClose);
  bool Active() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  termios saved_{};
};

}  // namespace pollwright
