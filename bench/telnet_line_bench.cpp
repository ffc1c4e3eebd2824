// Processor time of one realistic call through the caller's line (bench/telnet_call.h),
// plain and speaking telnet, in the same run, and the telnet layer alone on the same screens
// and keys: bytes per second both ways.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#include "bench/telnet_call.h"
#include "serial/telnet/telnet_stream.h"
#include "tests/support/loaded_telnet.h"

namespace {

using pollwright::TelnetStream;
using pollwright::testing::LoadedTelnet;
using namespace pollwright::bench;

void RunCalls(benchmark::State& state, bool telnet) {
  const CallScript script = MakeCallScript(telnet);
  for (auto _ : state) {
    const double seconds = RunCall(script);
    if (seconds < 0) {
      state.SkipWithError("the call did not run to its end");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CallBytes(script)));
}

void BM_Call_PlainLine(benchmark::State& state) { RunCalls(state, false); }
void BM_Call_TelnetLine(benchmark::State& state) { RunCalls(state, true); }

// The door's processor time per call (its thread), as the manual time.
BENCHMARK(BM_Call_PlainLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Call_TelnetLine)->UseManualTime()->Unit(benchmark::kMillisecond);

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void BM_TelnetLayer_ScreensOut(benchmark::State& state) {
  const CallScript script = MakeCallScript(false);
  TelnetStream stream(LoadedTelnet());
  std::string wire;
  for (auto _ : state) {
    wire.clear();
    for (const auto& screen : script.screens) {
      for (const std::string& row : screen) stream.Send(row, wire);
    }
    benchmark::DoNotOptimize(wire.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.screenWire));
}

// The client's opening and then the keys, one key per read.
void BM_TelnetLayer_KeysIn(benchmark::State& state) {
  const CallScript script = MakeCallScript(false);
  std::string data;
  std::string answers;
  for (auto _ : state) {
    TelnetStream stream(LoadedTelnet());
    data.clear();
    answers.clear();
    stream.Receive(Bytes(kClientOpening), data, answers);
    for (std::size_t i = 0; i < script.keys.size(); ++i) {
      stream.Receive(Bytes(script.keys).subspan(i, 1), data, answers);
    }
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * (kClientOpening.size() + script.keys.size())));
}

BENCHMARK(BM_TelnetLayer_ScreensOut);
BENCHMARK(BM_TelnetLayer_KeysIn);

}  // namespace

BENCHMARK_MAIN();
