// The sysop's console as the program holds it: one object that is both the local display
// and the local keyboard, since on Linux both are the one terminal (or neither is there).
#pragma once

#include "doorkit/devices/console_display.h"
#include "doorkit/devices/local_keyboard.h"

namespace pollwright {

class SysopConsole : public ConsoleDisplay, public LocalKeyboard {};

// The console of a door that runs without one (a BBS daemon usually has no terminal): the
// local screen lives in memory only and no local key ever arrives.
class NoConsole final : public SysopConsole {
 public:
  void Present(const TextScreen&) override {}
  void Suspend() override {}
  void Resume() override {}
  void Close() override {}

  bool LocalKeyWaiting() override { return false; }
  std::string LocalKeyText() override { return {}; }
  bool AltKeyDown() override { return false; }
  int ReadLocalKey() override { return 0; }
  int Descriptor() const override { return -1; }
};

}  // namespace pollwright
