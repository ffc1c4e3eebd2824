// A multitasker's screen shadowing. The door asks for its version and, when one answers,
// draws into its shadow buffer.
#pragma once

namespace pollwright {

class Multitasker {
 public:
  virtual ~Multitasker() = default;
  // The multitasker's version word, 0 when none is present.
  virtual int Version() = 0;
  virtual void StartShadowing() = 0;
  virtual void StopShadowing() = 0;
};

// A system without a DOS multitasker: the version query answers 0 and shadowing is never
// started.
class NoMultitasker final : public Multitasker {
 public:
  int Version() override { return 0; }
  void StartShadowing() override {}
  void StopShadowing() override {}
};

}  // namespace pollwright
