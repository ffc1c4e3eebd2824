// What the console benchmarks share: the thread's processor time and its median over many
// rounds, screens that differ in every cell of rows 1-23, and a pseudo-terminal whose far end
// a reader thread drains as a terminal would, with the curses console opened on it.
#pragma once

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "doorkit/platform/curses/curses_console.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The median of `rounds` runs of `step`, each timed in the thread's processor time, in
// seconds. A run that other work on the machine slowed (a preemption, caches refilled
// after it) moves a mean but not the median.
template <typename Step>
double MedianCpuSeconds(int rounds, Step step) {
  std::vector<double> spent;
  for (int round = 0; round < rounds; ++round) {
    const double start = ThreadCpuSeconds();
    step(round);
    spent.push_back(ThreadCpuSeconds() - start);
  }
  std::nth_element(spent.begin(), spent.begin() + rounds / 2, spent.end());
  return spent[static_cast<std::size_t>(rounds / 2)];
}

// Rows 1-23 filled so that every cell differs between the two variants: a new glyph in
// every cell, and a new attribute every `run` cells (1: every cell in other colours than
// its neighbours, the worst case; 10: a screen of coloured words; 80: one colour a row).
inline TextScreen FilledScreen(int variant, int run) {
  TextScreen screen;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int n = row * 80 + column + variant;
      const int attribute = (((row * 80 + column - 1) / run) * 7 + variant * 3) % 256;
      screen.Set(row, column,
                 Cell{static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(attribute)});
    }
  }
  screen.WriteCells(24, 1, "status", 0x70);
  screen.SetVisibleCursor(12, 40 + variant);
  return screen;
}

class DrainedTerminal {
 public:
  DrainedTerminal() {
    int slave = -1;
    char name[256] = {};
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave, name, nullptr, &size) != 0) {
      throw std::runtime_error("openpty");
    }
    slave_ = slave;
    path_ = name;
    reader_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        if (read(master_, buffer, sizeof buffer) <= 0) return;
      }
    });
  }
  ~DrainedTerminal() {
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  // The console on this terminal, or null (with `error` set) when it cannot open.
  std::unique_ptr<CursesConsole> OpenConsole(std::string& error) {
    setenv("TERM", "xterm-256color", 1);
    return CursesConsole::Open(path_, error);
  }
  // The same for a benchmark, which is skipped when the console cannot open.
  std::unique_ptr<CursesConsole> OpenConsole(benchmark::State& state) {
    std::string error;
    auto console = OpenConsole(error);
    if (!console) state.SkipWithError(error.c_str());
    return console;
  }
  // The terminal end the console writes to.
  int Slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace pollwright
