// Looking through the run directories for the nodes that answer.
#include "doorkit/platform/running_nodes.h"

#include <filesystem>

#include "charset/cp437_glyphs.h"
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
    const char32_t glyph = Cp437Glyph(code);
    if (glyph < 0x80) {
      out += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
      out += static_cast<char>(0xC0 | (glyph >> 6));
      out += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (glyph >> 12));
      out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (glyph & 0x3F));
    }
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
