// The rows measured inside this process on the thread's processor time: counting the votes of
// a full topic, the local-screen interpreter on ANSI art, and drawing a whole changed screen on
// a curses console, each beside its C (or libvterm) baseline, and a call on a telnet line
// beside the plain line.
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/store/topic_store.h"
#include "bench/baselines/baselines.h"
#include "bench/table/console_terminal.h"
#include "bench/table/table_row.h"
#include "doorkit/screen/local_screen.h"
#include "support/door_process.h"

namespace pollwright::bench {
namespace {

constexpr int kVotes = 32760;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor seconds per call of `work`, over enough calls to fill a quarter of a second.
double SecondsPerCall(const std::function<void()>& work) {
  work();  // warm caches and buffers
  int calls = 0;
  const double start = ThreadSeconds();
  double spent = 0;
  while (spent < 0.25) {
    work();
    ++calls;
    spent = ThreadSeconds() - start;
  }
  return spent / calls;
}

TableRow VoteCountRow() {
  testing::DoorDirectory directory("votes");
  std::string bytes;
  for (int i = 1; i <= kVotes; ++i) {
    bytes += VoteRecord{"Caller " + std::to_string(i), static_cast<char>('1' + i % 6)}.Encode();
  }
  directory.Write("topic1.dat", bytes);
  const double ours = SecondsPerCall([&] {
    StoreError error;
    std::optional<VoteFile> file = VoteFile::Open(directory.Path(), 1, error);
    const std::optional<VoteTally> tally = file ? file->Tally(error) : std::nullopt;
    if (!tally || tally->voters != kVotes) std::abort();
  });
  const std::string path = (directory.Path() / "topic1.dat").string();
  const double baseline = SecondsPerCall([&] {
    int counters[6] = {};
    if (CountVotesC(path.c_str(), counters) != kVotes) std::abort();
  });
  TableRow row{"Results of a topic with 32760 votes, the counting part", ours * 1e6, baseline * 1e6,
               "us", "<= 2 x C read-and-compare"};
  row.met = row.Ratio() <= 2.0;
  return row;
}

std::string ArtStream() {
  std::ifstream in(POLLWRIGHT_ART_STREAM, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double MegabytesPerSecond(std::size_t bytes, double seconds) {
  return static_cast<double>(bytes) / seconds / 1e6;
}

constexpr int kInterpreterRounds = 3;

// The interpreter and its two baselines take turns, a few rounds each; the least time of each
// counts, as the one least disturbed by the other work on the machine.
std::vector<TableRow> InterpreterRows() {
  const std::string art = ArtStream();
  TextScreen screen;
  LocalScreen local(screen);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  vterm_screen_reset(vterm_obtain_screen(vt), 1);
  std::string copy(art.size(), '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(art.data());
  auto* out = reinterpret_cast<unsigned char*>(copy.data());
  double ours = 1e9, peer = 1e9, scan = 1e9;
  for (int round = 0; round < kInterpreterRounds; ++round) {
    ours = std::min(ours, SecondsPerCall([&] { local.PutText(art); }));
    peer = std::min(peer, SecondsPerCall([&] { vterm_input_write(vt, art.data(), art.size()); }));
    scan = std::min(scan, SecondsPerCall([&] { ScanAndCopyC(in, art.size(), out); }));
  }
  vterm_free(vt);
  const double oursRate = MegabytesPerSecond(art.size(), ours);
  TableRow versusPeer{"Interpreter on cp437 ANSI art, against libvterm", oursRate,
                      MegabytesPerSecond(art.size(), peer), "MB/s", ">= 4 x libvterm"};
  versusPeer.met = versusPeer.Ratio() >= 4.0;
  TableRow versusScan{"Interpreter on cp437 ANSI art, against memchr+memcpy", oursRate,
                      MegabytesPerSecond(art.size(), scan), "MB/s", ">= 0.6 x the scan"};
  versusScan.met = versusScan.Ratio() >= 0.6;
  return {versusPeer, versusScan};
}

}  // namespace

std::vector<TableRow> InProcessRows() {
  std::vector<TableRow> rows{VoteCountRow()};
  for (TableRow& row : InterpreterRows()) rows.push_back(row);
  rows.push_back(ConsoleRow());
  rows.push_back(TelnetLineRow());
  return rows;
}

}  // namespace pollwright::bench
