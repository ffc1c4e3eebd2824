// The end of the program with an exit code: the one way the door leaves.
#pragma once

namespace pollwright {

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  [[noreturn]] virtual void End(int exitCode) = 0;
};

}  // namespace pollwright
