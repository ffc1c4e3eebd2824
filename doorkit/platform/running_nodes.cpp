// Looking through the run directories for the nodes that answer.
#include "doorkit/platform/running_nodes.h"

#include <filesystem>

#include "charset/cp437_utf8.h"
#include "doorkit/platform/console_client.h"

namespace pollwright {

std::string PrintableText(std::string_view text) {
  std::string out;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 32 || code == 127) {
      out += '?';
      continue;
    }
    AppendGlyphAsUtf8(code, out);
  }
  return out;
}

std::vector<RunningNode> FindRunningNodes(const ConsolePlace& place) {
  std::vector<RunningNode> running;
  for (const std::string& directory : RunDirectoriesToSearch(place)) {
    for (const std::string& node : NodesWithSockets(directory)) {
      // A socket that does not answer was left by a door that did not end normally.
      if (std::optional<NodeReportCopy> report = QueryNode(directory, node)) {
        running.push_back({node, directory, *report});
      }
    }
  }
  return running;
}

// The first place's socket is tried even when it cannot be seen, so that a connection that
// fails says why (no such socket, no permission).
std::vector<std::string> NodeSockets(const ConsolePlace& place, const std::string& node) {
  std::vector<std::string> sockets;
  for (const std::string& directory : RunDirectoriesToSearch(place)) {
    const std::string path = NodeSocketPath(directory, node);
    std::error_code error;
    if (sockets.empty() || std::filesystem::is_socket(path, error)) sockets.push_back(path);
  }
  return sockets;
}

}  // namespace pollwright
