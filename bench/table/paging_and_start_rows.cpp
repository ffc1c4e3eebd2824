// Paging through the largest topic list, and the start-up to the whole title screen: the door
// against a C program sending the same bytes (for the listing a C pager that reads the same
// topic file and must send what the door sent; for the start-up the door's bytes recorded in
// the same run).
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "bench/sample_topic.h"
#include "bench/table/door_nodes.h"
#include "bench/table/live_rows.h"

namespace pollwright::bench {
namespace {

constexpr int kTopics = 32767;
constexpr std::string_view kMore = "More?(Y/N)";
constexpr std::string_view kListEnd = "Press a key...";
constexpr int kStarts = 101;

void WriteFullTopicFile(const testing::DoorDirectory& directory) {
  std::ofstream topics(directory.Path() / "TOPICS.DAT", std::ios::binary);
  for (int i = 1; i <= kTopics; ++i) {
    topics << SampleTopic(i).Encode();
  }
}

// Answers Y at every "More?" until `end` arrives; false when the pager stops answering.
bool PageToTheEnd(LiveProcess& pager, std::size_t from, std::string_view end) {
  std::size_t at = from;
  for (;;) {
    const std::size_t found = pager.WaitForEither(kMore, end, at);
    if (found == std::string::npos) return false;
    if (pager.Received().compare(found, end.size(), end) == 0) return true;
    at = found + kMore.size();
    pager.Send("Y");
  }
}

std::string WriteRecording(const testing::DoorDirectory& directory, const std::string& name,
                           std::string_view bytes) {
  const std::string path = (directory.Path() / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

namespace {

constexpr int kPagingRounds = 3;

struct ListingCost {
  double cpuMilliseconds = -1;
  double wallMilliseconds = -1;
};

// This thread and process `pid` on the processor this thread is on, for as long as it lives:
// each page's key and each page then wake the other side on the same processor, so what is
// measured is what the process does, not the cost of waking a processor that has gone idle
// (large and changeable on a virtual machine). Both sides are measured this way.
class OneProcessor {
 public:
  explicit OneProcessor(pid_t pid) : pid_(pid) {
    sched_getaffinity(0, sizeof thread_, &thread_);
    sched_getaffinity(pid_, sizeof process_, &process_);
    cpu_set_t here;
    CPU_ZERO(&here);
    CPU_SET(sched_getcpu(), &here);
    sched_setaffinity(0, sizeof here, &here);
    sched_setaffinity(pid_, sizeof here, &here);
  }
  ~OneProcessor() {
    sched_setaffinity(pid_, sizeof process_, &process_);
    sched_setaffinity(0, sizeof thread_, &thread_);
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

 private:
  pid_t pid_;
  cpu_set_t thread_;
  cpu_set_t process_;
};

// What `node` spends from "L" to the end of the listing; negative when it stops answering.
ListingCost Listing(Node& node) {
  LiveProcess& process = *node.process;
  const OneProcessor pinned(process.Pid());
  const std::size_t start = process.Received().size();
  const std::int64_t before = CpuNanoseconds(process.Pid());
  const auto wallBefore = std::chrono::steady_clock::now();
  process.Send("L");
  if (!PageToTheEnd(process, start, kListEnd)) return {};
  return {static_cast<double>(CpuNanoseconds(process.Pid()) - before) * 1e-6,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore)
              .count()};
}

ListingCost Least(const ListingCost& a, const ListingCost& b) {
  return {std::min(a.cpuMilliseconds, b.cpuMilliseconds),
          std::min(a.wallMilliseconds, b.wallMilliseconds)};
}

}  // namespace

// The door and the pager take turns, a few rounds each; the least time of each counts, as the
// one least disturbed by the other work on the machine. Processor time is the door's own
// cost; the wall time also holds the round trips of every page, the same for both. The pager
// does the door's job the least costly way: it reads the records, formats the same bytes
// (checked), and waits for each key with the time left as its time-out.
std::vector<TableRow> PagingRows() {
  TableRow cpu{"Paging through 32767 topics (Y at every More?)", 0, 0, "ms cpu",
               "<= 1.3 x C pager"};
  TableRow wall{"Paging through 32767 topics, wall time", 0, 0, "ms", "(for comparison)"};
  auto directory = MakeDoorDirectory("paging");
  WriteFullTopicFile(*directory);
  Node door = StartDoor(std::move(directory));
  if (!ToMainMenu(*door.process)) return {cpu, wall};
  const std::size_t first = door.process->Received().size();
  ListingCost ours = Listing(door);
  if (ours.cpuMilliseconds < 0) return {cpu, wall};
  const std::string listing = door.process->Received().substr(first);
  Node pager = StartBaseline("c_pager", {(door.directory->Path() / "TOPICS.DAT").string(),
                                         std::to_string(kCallerMinutes * 60)});
  ListingCost baseline = Listing(pager);
  if (pager.process->Received() != listing) {
    std::fprintf(stderr, "the C pager did not send what the door sent\n");
    return {cpu, wall};
  }
  for (int round = 1; round < kPagingRounds && baseline.cpuMilliseconds > 0; ++round) {
    const std::size_t seen = door.process->Received().size();
    door.process->Send(" ");  // past "Press a key..." back to the menu
    if (!door.process->WaitFor("eturn To BBS...", seen)) return {cpu, wall};
    ours = Least(ours, Listing(door));
    baseline = Least(baseline, Listing(pager));
  }
  cpu.ours = ours.cpuMilliseconds;
  cpu.baseline = baseline.cpuMilliseconds;
  cpu.met = cpu.ours > 0 && cpu.baseline > 0 && cpu.Ratio() <= 1.3;
  wall.ours = ours.wallMilliseconds;
  wall.baseline = baseline.wallMilliseconds;
  wall.met = true;  // shown beside the row above, not a target of its own
  return {cpu, wall};
}

namespace {

// Processor time from fork to the last byte of `expected` on the line, in milliseconds.
double StartCpu(Node node, std::size_t expected) {
  if (!node.process->WaitForBytes(expected)) return -1;
  return static_cast<double>(CpuNanoseconds(node.process->Pid())) * 1e-6;
}

}  // namespace

// Both builds of the door and the C writer take turns, so each start meets the same load; the
// package's build (C++ run-time linked in) is held to the target, this build's own is shown
// beside it.
std::vector<TableRow> StartUpRows() {
  const bool builtLinked = POLLWRIGHT_BUILT_STATIC_RUNTIME;
  TableRow linked{"Start-up, exec to the whole title screen on the line", 0, 0, "ms cpu",
                  "<= 1.3 x C writer"};
  TableRow own{builtLinked ? "  the same, this build (run-time linked in too)"
                           : "  the same, C++ run-time shared (this build)",
               0, 0, "ms cpu", "(for comparison)"};
  // The first start records what the title screen is on the line.
  Node first = StartDoor(MakeDoorDirectory("start", true));
  first.process->WaitFor("\x1b[2J");
  first.process->Drain(std::chrono::milliseconds(500));
  const std::string title = first.process->Received();
  const std::string path = WriteRecording(*first.directory, "title.bin", title);
  std::vector<double> linkedCpu, ownCpu, baseline;
  for (int i = 0; i < kStarts; ++i) {
    linkedCpu.push_back(
        StartCpu(StartDoor(MakeDoorDirectory("start", true), {}, POLLWRIGHT_STATIC_RUNTIME_BINARY),
                 title.size()));
    ownCpu.push_back(StartCpu(StartDoor(MakeDoorDirectory("start", true)), title.size()));
    baseline.push_back(StartCpu(StartBaseline("c_replay", {path, "once"}), title.size()));
  }
  linked.ours = Median(linkedCpu);
  own.ours = Median(ownCpu);
  linked.baseline = own.baseline = Median(baseline);
  linked.met = linked.ours > 0 && linked.Ratio() <= 1.3;
  own.met = own.ours > 0;  // shown beside the row above, not a target of its own
  return {linked, own};
}

}  // namespace pollwright::bench
