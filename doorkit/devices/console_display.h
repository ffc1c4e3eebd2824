// The sysop's console: shows TextScreen on a real display, as a direct video write would.
#pragma once

#include "doorkit/devices/node_report.h"

namespace pollwright {

class TextScreen;

class ConsoleDisplay {
 public:
  virtual ~ConsoleDisplay() = default;
  // Draws what changed in `screen` since the last call, and the visible cursor.
  virtual void Present(const TextScreen& screen) = 0;
  // What the session is doing now, for the sysop's tools that ask; a display that offers
  // nothing to them ignores it.
  virtual void Report(const NodeReport& /*report*/) {}
  // Hands the terminal back in its normal mode (for the sysop's shell).
  virtual void Suspend() = 0;
  // Takes the terminal again; the next Present draws everything.
  virtual void Resume() = 0;
  // Puts the terminal back as it was found. Safe to call more than once.
  virtual void Close() = 0;
};

}  // namespace pollwright
