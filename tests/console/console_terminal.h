// The sysop's terminal for console tests: a pseudo-terminal whose far end is a real terminal
// emulator (libvterm). A reader thread feeds everything the console writes into the
// emulator at once, so a console never blocks on a full pseudo-terminal, and a test waits
// for the emulated screen to reach a state with a time bound.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <vterm.h>

#include "support/pseudo_terminal.h"

namespace pollwright::testing {

struct EmulatedCell {
  char32_t codePoint = U' ';
  int foreground = -1;  // palette index, -1 the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// What the emulator shows; read only under the terminal's lock (inside WaitFor or With).
class EmulatedScreen {
 public:
  EmulatedCell At(int row, int column) const;  // 1-based
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursorVisible; }
  bool AltScreen() const { return altScreen; }
  bool PenIsDefault() const;
  const std::string& Title() const { return title; }
  const std::string& Received() const { return received; }

  VTerm* vterm = nullptr;
  VTermScreen* screen = nullptr;
  bool cursorVisible = true;
  bool altScreen = false;
  std::string title;
  std::string received;  // every byte the console sent
};

class ConsoleTerminal {
 public:
  ConsoleTerminal();
  ~ConsoleTerminal();
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  const std::string& DevicePath() const { return pty_.SlavePath(); }
  // A descriptor of the console's side, held by the test for the whole test.
  int Slave() { return pty_.HoldSlave(); }
  // Bytes as the sysop's keyboard sends them.
  void Type(std::string_view bytes) { pty_.Write(bytes); }

  // Waits until `done` holds on the emulated screen; false when `limit` passed first.
  bool WaitFor(const std::function<bool(const EmulatedScreen&)>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));
  template <typename F>
  auto With(F&& read) {
    std::lock_guard lock(mutex_);
    return read(static_cast<const EmulatedScreen&>(view_));
  }
  std::size_t BytesReceived() {
    return With([](const EmulatedScreen& s) { return s.Received().size(); });
  }

 private:
  void Read();

  PseudoTerminal pty_;
  std::mutex mutex_;
  std::condition_variable changed_;
  EmulatedScreen view_;
  VTermScreenCallbacks callbacks_{};
  bool stop_ = false;
  std::thread reader_;
};

}  // namespace pollwright::testing
