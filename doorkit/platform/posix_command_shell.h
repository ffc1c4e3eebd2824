// The sysop's shell on Linux: the command interpreter named by COMSPEC, else SHELL, else
// /bin/sh, run on the console terminal until the sysop leaves it. The caller's line is not
// passed on to it. Without a console there is nowhere to run it, and nothing happens.
#pragma once

#include <functional>
#include <utility>

#include "doorkit/devices/command_shell.h"

namespace pollwright {

class PosixCommandShell final : public CommandShell {
 public:
  // `consoleDescriptor` gives the console terminal at the moment the shell runs, or -1 when
  // the door has no console (any more). The console's own mode is its display's business
  // (suspended around the shell).
  explicit PosixCommandShell(std::function<int()> consoleDescriptor)
      : consoleDescriptor_(std::move(consoleDescriptor)) {}
  void RunCommandInterpreter() override;

 private:
  std::function<int()> consoleDescriptor_;
};

}  // namespace pollwright
