// Drawing a whole changed caller's area (rows 1-23) on the sysop's console: a curses console
// on a pseudo-terminal whose far end a reader thread drains, as a terminal would. The time
// reported is the presenting thread's processor time per Present (target: under 1 ms).
#include <benchmark/benchmark.h>

#include "bench/drained_terminal.h"

namespace pollwright {
namespace {

void BM_PresentWholeCallerArea(benchmark::State& state) {
  DrainedTerminal terminal;
  const auto console = terminal.OpenConsole(state);
  if (!console) return;
  const int run = static_cast<int>(state.range(0));
  TextScreen screens[2] = {FilledScreen(0, run), FilledScreen(1, run)};
  // Two screens presented in turn: every cell of rows 1-23 changes on each Present.
  console->Present(screens[1]);
  int next = 0;
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    console->Present(screens[next]);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    total += spent;
    next = 1 - next;
  }
  state.counters["cpu_us_per_present"] =
      benchmark::Counter(total * 1e6 / static_cast<double>(state.iterations()));
  console->Close();
}
BENCHMARK(BM_PresentWholeCallerArea)
    ->Arg(1)
    ->Arg(10)
    ->Arg(80)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) {
  DrainedTerminal terminal;
  const auto console = terminal.OpenConsole(state);
  if (!console) return;
  const TextScreen screen = FilledScreen(0, 10);
  console->Present(screen);
  for (auto _ : state) console->Present(screen);
  console->Close();
}
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace pollwright

BENCHMARK_MAIN();
