// The nodes of a door directory that answer on their sockets, wherever the door put them:
// what the sysop's tools list and choose from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doorkit/devices/node_report.h"
#include "doorkit/platform/run_directory.h"

namespace pollwright {

struct RunningNode {
  std::string node;
  std::string runDirectory;
  NodeReportCopy report;
};

// A text of the door's (code page 437, a caller's name, say) as UTF-8 for the sysop's
// terminal, control codes as '?', so that nothing in it can act on the terminal.
std::string PrintableText(std::string_view text);

// Every node that answers, in the order of the places searched and, within one, by name.
std::vector<RunningNode> FindRunningNodes(const ConsolePlace& place);

// The sockets of `node` in the places searched, in their order (a live one and a stale one
// may both be there); the first place's always.
std::vector<std::string> NodeSockets(const ConsolePlace& place, const std::string& node);

}  // namespace pollwright
