// `watch [NODE]`: finding the node (the only one running, or the sysop's choice), attaching
// the terminal, and saying how watching ended once the terminal is put back.
#include <unistd.h>

#include <istream>
#include <ostream>
#include <vector>

#include "doorkit/platform/console_watcher.h"
#include "doorkit/platform/signal_termination_flag.h"
#include "doorkit/platform/sysop_tools.h"

namespace pollwright {
namespace {

constexpr const char* kDetachHint = "Alt-D detach";

struct RunningNode {
  std::string node;
  NodeReportCopy report;
};

std::vector<RunningNode> RunningNodes(const std::string& runDirectory) {
  std::vector<RunningNode> running;
  for (const std::string& node : NodesWithSockets(runDirectory)) {
    if (std::optional<NodeReportCopy> report = QueryNode(runDirectory, node)) {
      running.push_back({node, *report});
    }
  }
  return running;
}

// The node to watch: the one named, the only one running, or the one the sysop picks from
// the list. Empty when there is none to watch.
std::string ChooseNode(const ToolRequest& request, const std::string& runDirectory,
                       std::istream& in, std::ostream& out, std::ostream& errors) {
  if (!request.place.node.empty()) return request.place.node;
  const std::vector<RunningNode> running = RunningNodes(runDirectory);
  if (running.empty()) {
    errors << "No node of this door is running (run directory " << runDirectory << ").\n";
    return {};
  }
  if (running.size() == 1) return running.front().node;
  out << "Nodes running:\n";
  for (const RunningNode& node : running) {
    out << "  " << node.node << "  " << node.report.screen << '\n';
  }
  if (!isatty(STDIN_FILENO)) {
    errors << "Name the node to watch: pollwright watch NODE\n";
    return {};
  }
  out << "Watch which node? " << std::flush;
  std::string answer;
  std::getline(in, answer);
  return answer;
}

int SayHowItEnded(ConsoleWatcher::End end, const std::string& node, const std::string& why,
                  std::ostream& out, std::ostream& errors) {
  switch (end) {
    case ConsoleWatcher::End::kDetached:
      out << "Detached from node " << node << "; the call goes on.\n";
      return 0;
    case ConsoleWatcher::End::kStopped:
      out << "Stopped watching node " << node << "; the call goes on.\n";
      return 0;
    case ConsoleWatcher::End::kDoorEnded:
      errors << "The door on node " << node << " has ended.\n";
      return 1;
    case ConsoleWatcher::End::kTerminalGone:
      return 1;
    case ConsoleWatcher::End::kBadDoor:
      errors << "Stopped watching node " << node << ": " << why << "\n";
      return 1;
  }
  return 1;
}

}  // namespace

int RunWatch(const ToolRequest& request, std::istream& in, std::ostream& out,
             std::ostream& errors) {
  const std::string runDirectory = RunDirectoryOf(request.place);
  const std::string node = ChooseNode(request, runDirectory, in, out, errors);
  if (node.empty()) return 1;
  if (!ValidNodeName(node)) {
    errors << "No node is named " << node << ".\n";
    return 1;
  }
  std::string error;
  bool stale = false;
  std::unique_ptr<ConsoleClient> door = ConsoleClient::Connect(
      NodeSocketPath(runDirectory, node), ClientRole::kWatch, error, stale);
  if (!door) {
    errors << (stale ? "No door is running on node " + node + "." : error) << '\n';
    return 1;
  }
  std::unique_ptr<CursesConsole> console = CursesConsole::Open(request.terminalPath, error);
  if (!console) {
    errors << error << '\n';
    return 1;
  }
  console->SetStatusHint(kDetachHint);
  const SignalTerminationFlag stop;
  ConsoleWatcher watcher(*door, *console, stop);
  std::string why;
  const ConsoleWatcher::End end = watcher.Run(why);
  console->Close();
  return SayHowItEnded(end, door->Node(), why, out, errors);
}

}  // namespace pollwright
