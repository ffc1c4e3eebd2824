// What the caller's character set costs on the line: the door's screens sent as UTF-8 glyphs
// against the same bytes passed as they are, and the caller's typing read back from UTF-8.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "charset/cp437_utf8.h"
#include "serial/line_port.h"
#include "serial/utf8_line_stages.h"

namespace {

// A screen as ANSI art is made: colour codes, box drawing, shades and blocks, some text.
std::string ArtScreen() {
  std::string screen;
  for (int row = 0; row < 23; ++row) {
    screen += "\x1b[1;3" + std::to_string(row % 8) + "m\xc9";
    for (int column = 0; column < 36; ++column) screen += "\xcd\xb0\xb1\xdb";
    screen += "\xbb Caf\x82\r\n";
  }
  return screen;
}

void SendScreens(benchmark::State& state, pollwright::Charset charset) {
  const std::string screen = ArtScreen();
  auto line = pollwright::WithCallerCharset(std::make_unique<pollwright::ClosedPort>(), charset);
  for (auto _ : state) {
    line->SendText(screen);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * screen.size()));
}

void BM_SendCp437(benchmark::State& state) { SendScreens(state, pollwright::Charset::Cp437); }
void BM_SendUtf8(benchmark::State& state) { SendScreens(state, pollwright::Charset::Utf8); }

void BM_ReadUtf8Typing(benchmark::State& state) {
  const std::string typed = "Caf\xc3\xa9 ol\xc3\xa9 \xc2\xbd \xe2\x95\x94\xe2\x95\x90 plain words ";
  pollwright::Utf8ToCp437 decoder;
  const auto now = pollwright::Utf8ToCp437::Clock::now();
  for (auto _ : state) {
    for (const char c : typed) {
      benchmark::DoNotOptimize(decoder.Push(static_cast<std::uint8_t>(c), now));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * typed.size()));
}

}  // namespace

BENCHMARK(BM_SendCp437);
BENCHMARK(BM_SendUtf8);
BENCHMARK(BM_ReadUtf8Typing);
BENCHMARK_MAIN();
