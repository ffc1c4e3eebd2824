// What a watcher costs the door: the door's processor time for presenting a whole changed
// caller's area to one watcher on the node's socket (a reader thread takes each change in
// before the next, as a watcher keeping up would), beside the same Present on a terminal
// console. The watcher's own drawing happens in its own process and is not counted.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "bench/drained_terminal.h"
#include "doorkit/platform/console_client.h"
#include "doorkit/platform/console_hub.h"
#include "doorkit/platform/run_directory.h"
#include "doorkit/platform/sysop_console.h"

namespace pollwright {
namespace {

// Reads and drops what arrives on a socket until stopped, counting the bytes.
class CountingReader {
 public:
  explicit CountingReader(int descriptor)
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
  ~CountingReader() {
    stop_ = true;
    reader_.join();
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> bytes_{0};
  std::thread reader_;
};

// Presents the two variants in turn on the one screen (every cell of rows 1-23 written anew,
// as the door's changes come) and reports the presenting thread's time per Present.
// `afterEach`, when given, runs after each Present outside the timing.
void Measure(benchmark::State& state, ConsoleDisplay& display,
             const std::function<void()>& afterEach = {}) {
  const TextScreen variants[2] = {FilledScreen(0, 10), FilledScreen(1, 10)};
  TextScreen screen;
  int next = 0;
  double total = 0;
  for (auto _ : state) {
    for (int row = 1; row <= 23; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        screen.Set(row, column, variants[next].At(row, column));
      }
    }
    const double start = ThreadCpuSeconds();
    display.Present(screen);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    total += spent;
    next = 1 - next;
    if (afterEach) afterEach();
  }
  state.counters["cpu_us_per_present"] =
      benchmark::Counter(total * 1e6 / static_cast<double>(state.iterations()));
}

void BM_PresentOnATerminalConsole(benchmark::State& state) {
  DrainedTerminal terminal;
  const auto console = terminal.OpenConsole(state);
  if (!console) return;
  Measure(state, *console);
  console->Close();
}
BENCHMARK(BM_PresentOnATerminalConsole)->UseManualTime()->Unit(benchmark::kMicrosecond);

class NoShell final : public CommandShell {
 public:
  std::string Refusal() const override { return {}; }
  void RunCommandInterpreter() override {}
};

// The hub of a door with no terminal console and one watcher attached.
void BM_PresentToAWatcher(benchmark::State& state) {
  char base[] = "/tmp/pollwright-bench-XXXXXX";
  if (mkdtemp(base) == nullptr) {
    state.SkipWithError("mkdtemp");
    return;
  }
  NoConsole terminal;
  NoShell shell;
  std::string notice;
  ConsoleHub hub(terminal, shell, ConsoleListener::Open(base, "1", notice));
  std::unique_ptr<ConsoleClient> watcher;
  std::thread attach([&] {
    std::string error;
    bool stale = false;
    watcher = ConsoleClient::Connect(NodeSocketPath(base, "1"), ClientRole::kWatch, error, stale);
  });
  for (int i = 0; i < 500 && hub.WatcherCount() == 0; ++i) {
    pollfd ready{hub.Descriptor(), POLLIN, 0};
    if (poll(&ready, 1, 10) > 0) hub.InputMayHaveArrived();
  }
  attach.join();
  if (!watcher) {
    state.SkipWithError("the watcher could not attach");
  } else {
    const CountingReader reader(watcher->Descriptor());
    const std::size_t change =
        EncodeFrame(FrameType::kScreen, EncodeScreen(FilledScreen(1, 10), nullptr)).size();
    std::size_t expected = 0;
    Measure(state, hub, [&] {
      // The first Present sends the whole screen; each later one rows 1-23 and the cursor.
      expected += expected == 0 ? change : change - (3 + 2 * TextScreen::kColumns) * 2;
      while (reader.Bytes() < expected && hub.WatcherCount() == 1) std::this_thread::yield();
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
