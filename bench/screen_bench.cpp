// Throughput of the local screen interpreter: bytes per second through PutChar for plain
// text, a colour-heavy ANSI screen stream and an AVATAR-heavy stream, and the same ANSI
// stream through libvterm's screen as the peer. The streams are generated here, the same on
// every run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/text_screen.h"

#if __has_include(<vterm.h>)
#include <vterm.h>
#define POLLWRIGHT_HAVE_VTERM 1
#endif

namespace {

using pollwright::LocalScreen;
using pollwright::TextScreen;

constexpr std::size_t kStreamBytes = 1 << 20;

std::string Word(std::mt19937& random) {
  std::string word(2 + random() % 9, ' ');
  for (char& c : word) c = static_cast<char>('a' + random() % 26);
  return word;
}

// Lines of words ended by CR LF, like a text screen file.
std::string PlainStream() {
  std::mt19937 random(1);
  std::string out;
  std::string line;
  while (out.size() < kStreamBytes) {
    const std::string word = Word(random);
    if (line.size() + word.size() + 1 > 78) {
      out += line + "\r\n";
      line.clear();
    }
    line += word + " ";
  }
  return out;
}

std::string Number(unsigned long value) { return std::to_string(value); }
std::string Byte(unsigned long value) { return std::string(1, static_cast<char>(value)); }

// Appends the pieces in order.
void Add(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out.append(piece);
}

// Screen after screen of menus: cursor positions, colour changes, line blanking, saved
// cursor, text.
std::string AnsiStream() {
  std::mt19937 random(2);
  std::string out;
  while (out.size() < kStreamBytes) {
    out += "\x1b[0m\x1b[2J";
    for (int item = 0; item < 60; ++item) {
      Add(out, {"\x1b[", Number(1 + random() % 23), ";", Number(1 + random() % 70), "H"});
      Add(out, {"\x1b[", Number(random() % 2), ";", Number(30 + random() % 8), ";",
                Number(40 + random() % 8), "m"});
      if (random() % 4 == 0) out += "\x1b[K";
      Add(out, {Word(random), " ", Word(random), "\x1b[1;33m", Word(random), "\x1b[0m"});
      if (random() % 8 == 0) out += "\x1b[s\x1b[3C*\x1b[u";
      if (random() % 6 == 0) Add(out, {"\r\n", Word(random), " ", Word(random)});
    }
  }
  return out;
}

// The same kind of screens in AVATAR: positions, attributes, character and pattern repeats,
// line blanking and area fills.
std::string AvatarStream() {
  std::mt19937 random(3);
  std::string out;
  while (out.size() < kStreamBytes) {
    out += "\x0c";
    for (int item = 0; item < 60; ++item) {
      Add(out, {"\x16\x08", Byte(1 + random() % 23), Byte(1 + random() % 70)});
      Add(out, {"\x16\x01", Byte(random() % 128), Word(random), " "});
      Add(out, {"\x19-", Byte(random() % 20)});
      if (random() % 4 == 0) out += "\x16\x07";
      if (random() % 5 == 0) Add(out, {"\x16\x19\x03<=>", Byte(random() % 6)});
      if (random() % 10 == 0) Add(out, {"\x16\x0d\x1e#", Byte(2), Byte(10)});
      out += Word(random);
    }
  }
  return out;
}

void FeedByteByByte(benchmark::State& state, const std::string& stream) {
  TextScreen screen;
  LocalScreen local(screen);
  for (auto _ : state) {
    for (char c : stream) local.PutChar(static_cast<std::uint8_t>(c));
    benchmark::DoNotOptimize(screen.At(1, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void FeedWhole(benchmark::State& state, const std::string& stream) {
  TextScreen screen;
  LocalScreen local(screen);
  for (auto _ : state) {
    local.PutText(stream);
    benchmark::DoNotOptimize(screen.At(1, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_PutChar_PlainText(benchmark::State& state) { FeedByteByByte(state, PlainStream()); }
void BM_PutChar_AnsiScreens(benchmark::State& state) { FeedByteByByte(state, AnsiStream()); }
void BM_PutChar_AvatarScreens(benchmark::State& state) { FeedByteByByte(state, AvatarStream()); }
void BM_PutText_PlainText(benchmark::State& state) { FeedWhole(state, PlainStream()); }
void BM_PutText_AnsiScreens(benchmark::State& state) { FeedWhole(state, AnsiStream()); }

BENCHMARK(BM_PutChar_PlainText);
BENCHMARK(BM_PutChar_AnsiScreens);
BENCHMARK(BM_PutChar_AvatarScreens);
BENCHMARK(BM_PutText_PlainText);
BENCHMARK(BM_PutText_AnsiScreens);

#ifdef POLLWRIGHT_HAVE_VTERM
// The peer: libvterm with its screen layer, fed the same ANSI stream in one write.
void BM_Libvterm_AnsiScreens(benchmark::State& state) {
  const std::string stream = AnsiStream();
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  for (auto _ : state) {
    vterm_input_write(vt, stream.data(), stream.size());
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
    benchmark::DoNotOptimize(cell);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  vterm_free(vt);
}
BENCHMARK(BM_Libvterm_AnsiScreens);
#endif

}  // namespace

BENCHMARK_MAIN();
