// The end of the program: pending standard output and error written, the console handed
// back as it was found, then the process exits with the code.
#pragma once

#include "doorkit/devices/console_display.h"
#include "doorkit/devices/program_end.h"

namespace pollwright {

class ProcessEnd final : public ProgramEnd {
 public:
  explicit ProcessEnd(ConsoleDisplay& console) : console_(console) {}
  [[noreturn]] void End(int exitCode) override;

 private:
  ConsoleDisplay& console_;
};

}  // namespace pollwright
