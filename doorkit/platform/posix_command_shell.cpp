// fork and exec of the command interpreter on the console, waited for like system() does.
#include "doorkit/platform/posix_command_shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace pollwright {
namespace {

std::string InterpreterPath() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

// In the child: the console becomes standard input, output and error, every other
// descriptor (the caller's line above all) is closed, and the signals are the defaults.
[[noreturn]] void RunInChild(int console, const std::string& path) {
  dup2(console, STDIN_FILENO);
  dup2(console, STDOUT_FILENO);
  dup2(console, STDERR_FILENO);
  close_range(3, ~0U, 0);
  for (const int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGXFSZ}) {
    std::signal(signalNumber, SIG_DFL);
  }
  execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

std::string PosixCommandShell::Refusal() const {
  if (chosenConsole_) return {};
  return "Shell not available here: name the console with --console to allow it";
}

void PosixCommandShell::RunCommandInterpreter() {
  const int console = consoleDescriptor_();
  if (console < 0 || !chosenConsole_) return;
  const std::string path = InterpreterPath();
  // Ctrl-C and Ctrl-\ typed in the shell reach the whole process group; they are the shell's,
  // so the door ignores them while it waits.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previousInterrupt {};
  struct sigaction previousQuit {};
  sigaction(SIGINT, &ignore, &previousInterrupt);
  sigaction(SIGQUIT, &ignore, &previousQuit);

  const pid_t child = fork();
  if (child == 0) RunInChild(console, path);
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGQUIT, &previousQuit, nullptr);
}

}  // namespace pollwright
