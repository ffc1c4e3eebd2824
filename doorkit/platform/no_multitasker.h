// Linux has no DOS multitasker: the version query answers 0 and shadowing is never started.
#pragma once

#include "doorkit/devices/multitasker.h"

namespace pollwright {

class NoMultitasker final : public Multitasker {
 public:
  int Version() override { return 0; }
  void StartShadowing() override {}
  void StopShadowing() override {}
};

}  // namespace pollwright
