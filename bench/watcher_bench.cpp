// What a watcher costs the door: the door's processor time for presenting a whole changed
// screen to one watcher on the node's socket (a reader thread drains it, as the watcher
// would), beside the same Present on a terminal console (a pseudo-terminal drained the same
// way). The watcher's own drawing happens in its own process and is not counted.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "doorkit/platform/console_client.h"
#include "doorkit/platform/console_hub.h"
#include "doorkit/platform/curses_console.h"
#include "doorkit/platform/no_console.h"
#include "doorkit/platform/run_directory.h"

namespace pollwright {
namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Two screens whose every cell of all 25 rows differs, with a new colour every ten cells.
TextScreen Variant(int variant) {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const int n = row * 80 + column + variant;
      screen.Set(row, column, Cell{static_cast<std::uint8_t>(33 + n % 90),
                                   static_cast<std::uint8_t>(((n / 10) * 7 + variant * 3) % 128)});
    }
  }
  screen.SetVisibleCursor(12, 40 + variant);
  return screen;
}

// Reads and drops everything that arrives on `descriptor` until stopped, counting it.
class Drain {
 public:
  explicit Drain(int descriptor)
      : reader_([this, descriptor] {
          char buffer[65536];
          while (!stop_) {
            pollfd ready{descriptor, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            if (got <= 0) return;
            bytes_ += static_cast<std::size_t>(got);
          }
        }) {}
  ~Drain() {
    stop_ = true;
    reader_.join();
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> bytes_{0};
  std::thread reader_;
};

// Presents the two variants in turn (one screen whose every cell changes each time) and
// reports the presenting thread's time per Present. `paced`, when given, is called after each
// Present outside the timing, to let the far end take what was sent.
void Measure(benchmark::State& state, ConsoleDisplay& display,
             const std::function<void()>& paced = {}) {
  const TextScreen variants[2] = {Variant(0), Variant(1)};
  TextScreen screen = variants[1];
  display.Present(screen);
  int next = 0;
  double total = 0;
  for (auto _ : state) {
    // The one screen changes, as the door's does: every cell written anew.
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        screen.Set(row, column, variants[next].At(row, column));
      }
    }
    screen.SetVisibleCursor(variants[next].VisibleRow(), variants[next].VisibleColumn());
    const double start = ThreadCpuSeconds();
    display.Present(screen);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    total += spent;
    next = 1 - next;
    if (paced) paced();
  }
  state.counters["cpu_us_per_present"] =
      benchmark::Counter(total * 1e6 / static_cast<double>(state.iterations()));
}

void BM_PresentOnATerminalConsole(benchmark::State& state) {
  int master = -1;
  int slave = -1;
  char name[256] = {};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master, &slave, name, nullptr, &size) != 0) {
    state.SkipWithError("openpty");
    return;
  }
  const Drain drain(master);
  setenv("TERM", "xterm-256color", 1);
  std::string error;
  std::unique_ptr<CursesConsole> console = CursesConsole::Open(name, error);
  if (!console) {
    state.SkipWithError(error.c_str());
  } else {
    Measure(state, *console);
    console->Close();
  }
  close(slave);
  close(master);
}
BENCHMARK(BM_PresentOnATerminalConsole)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PresentToAWatcher(benchmark::State& state) {
  char base[] = "/tmp/pollwright-bench-XXXXXX";
  if (mkdtemp(base) == nullptr) {
    state.SkipWithError("mkdtemp");
    return;
  }
  NoConsole terminal;
  std::string notice;
  struct NoShell final : CommandShell {
    std::string Refusal() const override { return {}; }
    void RunCommandInterpreter() override {}
  } noShell;
  ConsoleHub hub(terminal, noShell, ConsoleListener::Open(base, "1", notice));
  std::unique_ptr<ConsoleClient> watcher;
  std::thread attach([&] {
    std::string error;
    bool stale = false;
    watcher = ConsoleClient::Connect(NodeSocketPath(base, "1"), ClientRole::kWatch, error, stale);
  });
  while (hub.WatcherCount() == 0) {
    hub.LocalKeyWaiting();
    pollfd ready{hub.Descriptor(), POLLIN, 0};
    poll(&ready, 1, 10);
  }
  attach.join();
  if (!watcher) {
    state.SkipWithError("the watcher could not attach");
  } else {
    // A watcher keeps up with the door: each whole screen is read before the next is drawn.
    const Drain drain(watcher->Descriptor());
    const std::size_t frame =
        EncodeFrame(FrameType::kScreen, EncodeScreen(Variant(0), nullptr)).size();
    std::size_t expected = drain.Bytes();
    Measure(state, hub, [&] {
      expected += frame;
      while (drain.Bytes() < expected && hub.WatcherCount() == 1) std::this_thread::yield();
    });
    if (hub.WatcherCount() != 1) state.SkipWithError("the watcher was dropped");
  }
  hub.Close();
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_PresentToAWatcher)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pollwright

BENCHMARK_MAIN();
