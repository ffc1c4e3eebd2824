// The console of a door that runs without one (a BBS daemon usually has no terminal): the
// local screen lives in memory only and no local key ever arrives.
#pragma once

#include "doorkit/platform/sysop_console.h"

namespace pollwright {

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
