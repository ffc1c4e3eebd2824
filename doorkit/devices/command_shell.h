// The sysop's shell: runs the command interpreter interactively on the console and returns
// when the sysop leaves it. It may only be offered on a console the sysop chose, since on any
// other terminal the one pressing the key may be the caller.
#pragma once

#include <string>

namespace pollwright {

class CommandShell {
 public:
  virtual ~CommandShell() = default;
  // Empty when the shell may run here; otherwise a line for the status row saying that it is
  // not available and how to allow it.
  virtual std::string Refusal() const = 0;
  virtual void RunCommandInterpreter() = 0;
};

}  // namespace pollwright
