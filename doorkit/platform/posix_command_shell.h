// The sysop's shell on Linux: the command interpreter named by COMSPEC, else SHELL, else
// /bin/sh, run on the console terminal until the sysop leaves it. The caller's line is not
// passed on to it. Without a console there is nowhere to run it, and nothing happens; on a
// console the sysop did not choose it is refused.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "doorkit/devices/command_shell.h"

namespace pollwright {

class PosixCommandShell final : public CommandShell {
 public:
  // `consoleDescriptor` gives the console terminal at the moment the shell runs, or -1 when
  // the door has no console (any more). The console's own mode is its display's business
  // (suspended around the shell). `chosenConsole`: the sysop chose the console (named it, or
  // started a local session with no drop file on the terminal), so the shell may run on it.
  PosixCommandShell(std::function<int()> consoleDescriptor, bool chosenConsole)
      : consoleDescriptor_(std::move(consoleDescriptor)), chosenConsole_(chosenConsole) {}
  std::string Refusal() const override;
  void RunCommandInterpreter() override;

 private:
  std::function<int()> consoleDescriptor_;
  bool chosenConsole_;
};

}  // namespace pollwright
