// The sysop's shell on Linux: the command interpreter named by COMSPEC, else SHELL, else
// /bin/sh, run on the console terminal until the sysop leaves it. The caller's line is not
// passed on to it. Without a console there is nowhere to run it, and nothing happens.
#pragma once

#include "doorkit/platform/command_shell.h"

namespace pollwright {

class PosixCommandShell final : public CommandShell {
 public:
  // `consoleDescriptor`: the console terminal, or -1 when the door has no console. The
  // console's own mode is its display's business (suspended around the shell).
  explicit PosixCommandShell(int consoleDescriptor) : console_(consoleDescriptor) {}
  void RunCommandInterpreter() override;

 private:
  int console_;
};

}  // namespace pollwright
