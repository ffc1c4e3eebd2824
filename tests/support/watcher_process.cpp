// Running the watcher on a pseudo-terminal that is its controlling terminal.
#include "support/watcher_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

// The modes a login shell leaves its terminal in, so that the watcher's changes and their
// undoing both show.
termios ShellModes(int descriptor) {
  // Starting from the current modes keeps the control flags and special characters that are not
  // assigned below.
  termios modes{};
  tcgetattr(descriptor, &modes);
  modes.c_iflag = ICRNL | IXON | BRKINT;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

WatcherProcess::WatcherProcess(const std::filesystem::path& doorDirectory,
                               const std::filesystem::path& runtimeDirectory,
                               WatcherOptions options)
    : view_(true, options.rows, options.columns) {
  // The modes are set before the fork, so the watcher finds them in place when it starts; the copy
  // stays for comparison with Modes().
  modesAtStart_ = ShellModes(terminal_.HoldSlave());
  tcsetattr(terminal_.HoldSlave(), TCSANOW, &modesAtStart_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  ioctl(terminal_.Master(), TIOCSWINSZ, &size);

  std::vector<std::string> command = options.wrapper;
  command.insert(command.end(),
                 {options.program.empty() ? POLLWRIGHT_BINARY : options.program, "watch"});
  for (const std::string& argument : options.arguments) command.push_back(argument);
  std::vector<std::string> environment{"TERM=xterm-256color", "PATH=/usr/bin:/bin",
                                       "XDG_RUNTIME_DIR=" + runtimeDirectory.string(),
                                       "LANG=C.UTF-8"};
  for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
  // The pointers lead into the strings of command and environment, so neither vector may change
  // from here until execve.
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string directory = doorDirectory.string();
  const std::string slave = terminal_.SlavePath();

  pid_ = fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) {
    // The open below gives the child its controlling terminal only because setsid has just made it
    // a session leader without one.
    setsid();
    const int tty = open(slave.c_str(), O_RDWR);  // the new session's controlling terminal
    if (tty < 0) _exit(126);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (chdir(directory.c_str()) != 0) _exit(126);
    // The group changes first, since after setuid the process may no longer have the right to
    // change it. Status 125 marks a failure here, 126 one with the terminal or directory, 127 a
    // failed execve.
    if (options.user && (setgid(65534) != 0 || setuid(*options.user) != 0)) _exit(125);
    // execve does not search PATH, so a wrapper's first word must be a path to its program.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  fcntl(terminal_.Master(), F_SETFL, fcntl(terminal_.Master(), F_GETFL) | O_NONBLOCK);
}

WatcherProcess::~WatcherProcess() {
  // Once a status is stored the child has been reaped and its number may belong to another
  // process, so it must not be signalled.
  if (pid_ > 0 && !exitStatus_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
}

void WatcherProcess::Types(std::string_view bytes) { terminal_.Write(bytes); }

void WatcherProcess::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(terminal_.Master(), TIOCSWINSZ, &size);
}

void WatcherProcess::Pump(std::chrono::milliseconds slice) {
  const std::string bytes = terminal_.ReadSome(slice);
  view_.Feed(bytes);
  // Reaping on every pump is what lets the wait in WaitForExit see exitStatus_ filled.
  Reap(false);
}

bool WatcherProcess::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return WaitUntil(
      done, [this] { Pump(); }, limit);
}

bool WatcherProcess::WaitForText(std::string_view text, std::chrono::milliseconds limit) {
  return WaitFor([&] { return view_.Contains(text); }, limit);
}

std::optional<int> WatcherProcess::WaitForExit(std::chrono::milliseconds limit) {
  WaitFor([&] { return exitStatus_.has_value(); }, limit);
  // The exit can be noticed while the watcher's last output still waits in the terminal; these
  // short pumps bring it to the screen.
  for (int i = 0; i < 5; ++i) Pump(std::chrono::milliseconds(1));
  return exitStatus_;
}

bool WatcherProcess::Running() {
  Reap(false);
  return !exitStatus_.has_value();
}

termios WatcherProcess::Modes() {
  termios now{};
  tcgetattr(terminal_.HoldSlave(), &now);
  return now;
}

void WatcherProcess::Reap(bool block) {
  // A child can be waited for only once, so the first status stored is kept.
  if (pid_ <= 0 || exitStatus_) return;
  int status = 0;
  // With WNOHANG waitpid returns 0 while the child runs, and exitStatus_ stays empty.
  if (waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return;
  // A death by signal is told as a shell tells it: SIGKILL, number 9, gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace pollwright::testing
