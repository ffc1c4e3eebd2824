// The sysop's shell: runs the command interpreter interactively on the console and returns
// when the sysop leaves it.
#pragma once

namespace pollwright {

class CommandShell {
 public:
  virtual ~CommandShell() = default;
  virtual void RunCommandInterpreter() = 0;
};

}  // namespace pollwright
