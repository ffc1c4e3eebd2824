// `watch [NODE]`: finding the node (the only one running, or the sysop's choice), attaching
// the terminal, and saying how watching ended once the terminal is put back.
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "doorkit/platform/console_watcher.h"
#include "doorkit/platform/curses_module.h"
#include "doorkit/platform/running_nodes.h"
#include "doorkit/platform/signal_termination_flag.h"
#include "doorkit/platform/sysop_tools.h"

namespace pollwright {
namespace {

constexpr const char* kDetachHint = "Alt-D detach";

// One line of `in`, without its newline; what there is of it at the end of the input.
std::string ReadLine(std::FILE* in) {
  std::string line;
  for (int c = std::getc(in); c != EOF && c != '\n'; c = std::getc(in)) {
    line += static_cast<char>(c);
  }
  return line;
}

// The node to watch: the one named, the only one running, or the one the sysop picks from
// the list. Empty when there is none to watch.
std::string ChooseNode(const ToolRequest& request, std::FILE* in, TextOutput& out,
                       TextOutput& errors) {
  if (!request.place.node.empty()) return request.place.node;
  const std::vector<RunningNode> running = FindRunningNodes(request.place);
  if (running.empty()) {
    errors << "No node of this door is running (run directory " << RunDirectoryOf(request.place)
           << ").\n";
    return {};
  }
  if (running.size() == 1) return running.front().node;
  out << "Nodes running:\n";
  for (const RunningNode& node : running) {
    out << "  " << node.node << "  " << PrintableText(node.report.caller) << ", "
        << PrintableText(node.report.screen) << '\n';
  }
  if (!isatty(STDIN_FILENO)) {
    errors << "Name the node to watch: pollwright watch NODE\n";
    return {};
  }
  out << "Watch which node? ";
  out.Flush();
  return ReadLine(in);
}

// The first socket of the node that a door answers on; the reason on `errors` when none does.
std::unique_ptr<ConsoleClient> ConnectToNode(const ConsolePlace& place, const std::string& node,
                                             TextOutput& errors) {
  std::string error;
  bool stale = true;
  if (ValidNodeName(node)) {
    for (const std::string& path : NodeSockets(place, node)) {
      error.clear();
      if (auto door = ConsoleClient::Connect(path, ClientRole::kWatch, error, stale)) return door;
      if (!stale) break;  // a door is there and said why not, or the socket cannot be reached
    }
  }
  errors << (stale ? "No door is running on node " + node + "." : error) << '\n';
  return nullptr;
}

int SayHowItEnded(ConsoleWatcher::End end, const std::string& node, const std::string& why,
                  TextOutput& out, TextOutput& errors) {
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

int RunWatch(const ToolRequest& request, std::FILE* in, TextOutput& out, TextOutput& errors) {
  const std::string node = ChooseNode(request, in, out, errors);
  if (node.empty()) return 1;
  std::unique_ptr<ConsoleClient> door = ConnectToNode(request.place, node, errors);
  if (!door) return 1;
  std::string error;
  std::unique_ptr<SysopConsole> console =
      OpenCursesConsole(request.terminalPath, kDetachHint, error);
  if (!console) {
    errors << error << '\n';
    return 1;
  }
  const SignalTerminationFlag stop;
  ConsoleWatcher watcher(*door, *console, stop);
  std::string why;
  const ConsoleWatcher::End end = watcher.Run(why);
  console->Close();
  return SayHowItEnded(end, door->Node(), why, out, errors);
}

}  // namespace pollwright
