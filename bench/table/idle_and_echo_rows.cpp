// The idle and typing rows: many nodes of the door and of the C door at a prompt side by side,
// their wake-ups and processor time while nobody types, then the same nodes echoing keys as
// fast as the far end reads them, and the system calls of one echoed key under strace.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench/table/door_nodes.h"
#include "bench/table/live_rows.h"
#include "support/process_readings.h"

namespace pollwright::bench {
namespace {

// Voluntary context switches so far: each is one sleep the process woke from.
long VoluntarySwitches(pid_t pid) {
  return testing::ProcessStatusNumber(pid, "voluntary_ctxt_switches:");
}

constexpr int kNodes = 64;
constexpr int kIdleSeconds = 61;  // takes in one change of the minutes shown on every node
constexpr int kKeysPerNode = 300;
constexpr int kStracedKeys = 200;

struct Totals {
  double cpuSeconds = 0;
  double wakeUps = 0;
};

Totals Snapshot(const std::vector<Node>& nodes) {
  Totals totals;
  for (const Node& node : nodes) {
    totals.cpuSeconds += static_cast<double>(CpuNanoseconds(node.process->Pid())) * 1e-9;
    totals.wakeUps += static_cast<double>(VoluntarySwitches(node.process->Pid()));
  }
  return totals;
}

// The key typed in round `i` and the echo it must bring back.
std::string_view KeyOf(int i) { return i % 2 == 0 ? "x" : "\b"; }
std::string_view EchoOf(int i) { return i % 2 == 0 ? "x" : "\b \b"; }

// Every node types `keys` keys, each only once the echo of the one before is back; all nodes at
// once. False when a node stops echoing.
bool TypeEverywhere(std::vector<Node>& nodes, int keys) {
  std::vector<int> done(nodes.size(), 0);
  std::vector<std::size_t> from(nodes.size(), 0);
  std::vector<pollfd> lines;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    from[n] = nodes[n].process->Received().size();
    nodes[n].process->Send(KeyOf(0));
    lines.push_back({nodes[n].process->Line(), POLLIN, 0});
  }
  std::size_t finished = 0;
  while (finished < nodes.size()) {
    if (poll(lines.data(), lines.size(), 5000) <= 0) return false;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      if (lines[n].revents == 0 || done[n] == keys) continue;
      LiveProcess& process = *nodes[n].process;
      process.Take();
      if (process.Received().find(EchoOf(done[n]), from[n]) == std::string::npos) continue;
      from[n] = process.Received().size();
      if (++done[n] == keys) {
        ++finished;
        continue;
      }
      process.Send(KeyOf(done[n]));
    }
  }
  return true;
}

// The processor time per echoed key of all nodes typing at once.
double CpuPerKey(std::vector<Node>& nodes) {
  const Totals before = Snapshot(nodes);
  if (!TypeEverywhere(nodes, kKeysPerNode)) return -1;
  const Totals after = Snapshot(nodes);
  return (after.cpuSeconds - before.cpuSeconds) * 1e6 / (kNodes * kKeysPerNode);
}

// strace counts the node's system calls while it echoes keys one at a time.
double SyscallsPerKey(Node& node) {
  const std::string summary = (node.directory->Path() / "strace.txt").string();
  const std::string pid = std::to_string(node.process->Pid());
  const pid_t tracer = fork();
  if (tracer == 0) {
    execlp("strace", "strace", "-c", "-o", summary.c_str(), "-p", pid.c_str(), nullptr);
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // attached by then
  std::vector<Node> one;
  one.push_back(std::move(node));
  const bool typed = TypeEverywhere(one, kStracedKeys);
  node = std::move(one.front());
  kill(tracer, SIGINT);
  waitpid(tracer, nullptr, 0);
  if (!typed) return -1;
  return static_cast<double>(testing::StraceTotalCalls(summary)) / kStracedKeys;
}

}  // namespace

std::vector<TableRow> IdleAndEchoRows() {
  std::vector<Node> doors, baselines;
  for (int i = 0; i < kNodes; ++i) {
    doors.push_back(StartDoor(MakeDoorDirectory("node" + std::to_string(i))));
    if (!ToMainMenu(*doors.back().process)) return {};
    baselines.push_back(StartBaseline("c_door", {}));
    if (!baselines.back().process->WaitFor("Your choice: ")) return {};
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const Totals doorsBefore = Snapshot(doors), baselinesBefore = Snapshot(baselines);
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const Totals doorsAfter = Snapshot(doors), baselinesAfter = Snapshot(baselines);

  const double perNode = kNodes * static_cast<double>(kIdleSeconds);
  TableRow wakeUps{"Wake-ups of an idle door at a prompt (a second)",
                   (doorsAfter.wakeUps - doorsBefore.wakeUps) / perNode,
                   (baselinesAfter.wakeUps - baselinesBefore.wakeUps) / perNode, "/s", "<= 1 /s"};
  wakeUps.met = wakeUps.ours <= 1.0;
  TableRow idleCpu{"64 idle nodes together, 61 s (% of one core)",
                   100 * (doorsAfter.cpuSeconds - doorsBefore.cpuSeconds) / kIdleSeconds,
                   100 * (baselinesAfter.cpuSeconds - baselinesBefore.cpuSeconds) / kIdleSeconds,
                   "%", "< 0.3 %"};
  idleCpu.met = idleCpu.ours < 0.3;

  for (Node& door : doors) {
    if (!ToTopicPrompt(*door.process)) return {wakeUps, idleCpu};
  }
  TableRow cpuPerKey{"Processor time per echoed key, 64 nodes typing", CpuPerKey(doors),
                     CpuPerKey(baselines), "us", "<= 1.5 x C echo"};
  cpuPerKey.met = cpuPerKey.ours > 0 && cpuPerKey.Ratio() <= 1.5;
  TableRow syscalls{"System calls per echoed key", SyscallsPerKey(doors.front()),
                    SyscallsPerKey(baselines.front()), "calls", "<= 4"};
  syscalls.met = syscalls.ours > 0 && syscalls.ours <= 4.0;
  return {wakeUps, idleCpu, syscalls, cpuPerKey};
}

}  // namespace pollwright::bench
