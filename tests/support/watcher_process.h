// `pollwright watch` as a real process for end-to-end tests: started in a door directory on
// a pseudo-terminal of its own (its controlling terminal, of any size), whose screen the test
// reads through a real terminal emulator and on which it types the sysop's keys.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/terminal_view.h"

namespace pollwright::testing {

struct WatcherOptions {
  std::vector<std::string> arguments;  // after "watch" (the node, options)
  int rows = 25;
  int columns = 80;
  std::vector<std::pair<std::string, std::string>> environment;
  std::optional<uid_t> user;         // run as this user (the test must be root)
  std::vector<std::string> wrapper;  // a command to run the watcher under, e.g. strace
  std::string program;               // the door's executable; empty: the one this build made
};

class WatcherProcess {
 public:
  // `runtimeDirectory` is the XDG_RUNTIME_DIR the door was given, so both meet in one place.
  WatcherProcess(const std::filesystem::path& doorDirectory,
                 const std::filesystem::path& runtimeDirectory, WatcherOptions options = {});
  ~WatcherProcess();  // kills the watcher if it still runs
  WatcherProcess(const WatcherProcess&) = delete;
  WatcherProcess& operator=(const WatcherProcess&) = delete;

  TerminalView& Screen() { return view_; }
  void Types(std::string_view bytes);
  // The terminal takes a new size, as when its window is resized (SIGWINCH to the watcher).
  void Resize(int rows, int columns);
  void Pump(std::chrono::milliseconds slice = std::chrono::milliseconds(20));
  bool WaitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool Running();
  // The terminal's modes as the watcher's side sees them now, and as they were at its start.
  termios Modes();
  const termios& ModesAtStart() const { return modesAtStart_; }

 private:
  void Reap(bool block);

  PseudoTerminal terminal_;
  TerminalView view_;
  termios modesAtStart_{};
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
};

}  // namespace pollwright::testing
