// Processor time of one realistic call through the caller's line, plain and speaking telnet,
// in the same run: ANSI art screens out (code page 437 art, 0xFF bytes among it), sent line by line as
// the door prints them and flushed at each screen's end, then keys in, each read as the door
// reads it and echoed at once, with the client's opening negotiation on a telnet line. The
// far end is a thread of its own on a socket pair; the door's thread is timed. Also the telnet
// layer alone on the same screens and keys.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "serial/descriptor_line_port.h"
#include "serial/telnet/telnet_stream.h"

namespace {

using pollwright::DescriptorLinePort;
using pollwright::TelnetStream;
using namespace std::string_literals;

constexpr int kScreens = 24;
constexpr int kKeys = 400;
// What Debian's telnet client sends at connect.
const std::string kClientOpening =
    "\xff\xfd\x26\xff\xfb\x26\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x21"
    "\xff\xfb\x22\xff\xfb\x27\xff\xfd\x05\xff\xfd\x01\xff\xfb\x03\xff\xfd\x00\xff\xfb\x00"
    "\xff\xfa\x18\x00XTERM\xff\xf0\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s;

// A screen of ANSI art: colour changes and runs of block and line glyphs on 23 rows, and on
// each row one 0xFF byte (the PC character set's blank glyph, which art uses now and then);
// one text per row.
std::vector<std::string> ArtScreen(std::mt19937& random) {
  static constexpr char kGlyphs[] = "\xb0\xb1\xb2\xdb\xdc\xdf\xc4\xcd\xba";
  std::vector<std::string> rows{"\x1b[0m\x1b[2J\x1b[H"};
  for (int row = 1; row <= 23; ++row) {
    std::string line = "\x1b[" + std::to_string(row) + ";1H";
    const int blank = static_cast<int>(random() % 79);
    for (int column = 0; column < 79;) {
      line += "\x1b[" + std::to_string(30 + random() % 8) + ";" +
              std::to_string(40 + random() % 8) + "m";
      const int run = 1 + static_cast<int>(random() % 12);
      line.append(static_cast<std::size_t>(run), kGlyphs[random() % (sizeof kGlyphs - 1)]);
      if (blank >= column && blank < column + run) line.push_back('\xff');
      column += run;
    }
    rows.push_back(line + "\r\n");
  }
  return rows;
}

struct Call {
  std::vector<std::vector<std::string>> screens;
  std::string keys;
  std::size_t screenWire = 0;  // bytes the far end gets before the first key's echo
  std::size_t answerWire = 0;  // the door's answers to the client's opening
};

Call MakeCall(bool telnet) {
  Call call;
  std::mt19937 random(7);
  for (int i = 0; i < kScreens; ++i) call.screens.push_back(ArtScreen(random));
  for (int i = 0; i < kKeys; ++i) call.keys.push_back(static_cast<char>('a' + random() % 26));
  TelnetStream stream;
  std::string wire;
  if (telnet) stream.Start(wire);
  for (const auto& screen : call.screens) {
    for (const std::string& row : screen) {
      if (telnet) {
        stream.Send(row, wire);
      } else {
        wire += row;
      }
    }
  }
  call.screenWire = wire.size();
  std::string data;
  std::string answers;
  const auto opening = reinterpret_cast<const std::uint8_t*>(kClientOpening.data());
  if (telnet) stream.Receive(std::span(opening, kClientOpening.size()), data, answers);
  call.answerWire = answers.size();
  return call;
}

// The caller's side: reads everything, and types the next key once the door has echoed the
// last one (the first once the screens are in, with the client's opening before it).
void FarEnd(int fd, const Call& call, bool telnet) {
  std::size_t received = 0;
  int sent = 0;
  std::array<char, 65536> buffer;
  while (sent < kKeys || received < call.screenWire + call.answerWire + kKeys) {
    const std::size_t echoed = sent == 0 ? 0 : call.answerWire + static_cast<std::size_t>(sent);
    if (sent < kKeys && received >= call.screenWire + echoed) {
      std::string key(1, call.keys[static_cast<std::size_t>(sent)]);
      if (sent == 0 && telnet) key = kClientOpening + key;
      if (write(fd, key.data(), key.size()) < 0) return;
      ++sent;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) return;
    received += static_cast<std::size_t>(n);
  }
}

void DoorSide(DescriptorLinePort& port, const Call& call) {
  for (const auto& screen : call.screens) {
    for (const std::string& row : screen) port.SendText(row);
    port.Flush();
  }
  for (int i = 0; i < kKeys; ++i) {
    while (!port.DataWaiting()) {
      pollfd p{port.Descriptor(), POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    }
    const char key = static_cast<char>(port.ReadByte());
    port.SendText(std::string_view(&key, 1));
    port.Flush();
  }
}

void RunCalls(benchmark::State& state, bool telnet) {
  const Call call = MakeCall(telnet);
  for (auto _ : state) {
    state.PauseTiming();
    std::array<int, 2> ends{};
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data());
    std::thread far(FarEnd, ends[1], std::cref(call), telnet);
    state.ResumeTiming();
    std::string error;
    auto port = DescriptorLinePort::Open({ends[0], ends[0]}, error);
    if (telnet) port->UseFraming(std::make_unique<TelnetStream>());
    DoorSide(*port, call);
    port->Close();
    state.PauseTiming();
    far.join();
    close(ends[0]);
    close(ends[1]);
    state.ResumeTiming();
  }
  const std::size_t perCall = call.screenWire + call.answerWire + 2 * kKeys;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perCall));
}

// The telnet layer alone, without the line: the call's screens encoded, and the client's
// opening and keys, one key per read, decoded.
void BM_TelnetLayer_ScreensOut(benchmark::State& state) {
  const Call call = MakeCall(false);
  TelnetStream stream;
  std::string wire;
  for (auto _ : state) {
    wire.clear();
    for (const auto& screen : call.screens) {
      for (const std::string& row : screen) stream.Send(row, wire);
    }
    benchmark::DoNotOptimize(wire.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * call.screenWire));
}

void BM_TelnetLayer_KeysIn(benchmark::State& state) {
  const Call call = MakeCall(false);
  const auto bytes = [](const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  std::string data;
  std::string answers;
  for (auto _ : state) {
    TelnetStream stream;
    data.clear();
    answers.clear();
    stream.Receive(bytes(kClientOpening), data, answers);
    for (std::size_t i = 0; i < call.keys.size(); ++i) {
      stream.Receive(bytes(call.keys).subspan(i, 1), data, answers);
    }
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * (kClientOpening.size() + call.keys.size())));
}

BENCHMARK(BM_TelnetLayer_ScreensOut);
BENCHMARK(BM_TelnetLayer_KeysIn);

void BM_Call_PlainLine(benchmark::State& state) { RunCalls(state, false); }
void BM_Call_TelnetLine(benchmark::State& state) { RunCalls(state, true); }

BENCHMARK(BM_Call_PlainLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Call_TelnetLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
