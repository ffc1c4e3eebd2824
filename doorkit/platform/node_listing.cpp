// The lines of `nodes`, and the listing.
#include "doorkit/platform/node_listing.h"

#include "doorkit/devices/text_output.h"
#include "doorkit/platform/running_nodes.h"
#include "doorkit/platform/sysop_tools.h"

namespace pollwright {
namespace {

// Prints the running nodes as a table. RunNodes gathers them for the request's place, then sends
// the heading and each node through the same NodeLine, so names and values share one set of
// widths. Finding no node is an answer and not a failure: it also returns 0.
std::string TwoDigits(std::int32_t number) { return RightAligned(std::to_string(number), 2, '0'); }

}  // namespace

std::string NodeLine(std::string_view node, std::string_view caller, std::string_view left,
                     std::string_view screen, std::string_view idle) {
  // The last column's `after` is the newline, so callers add none.
  const struct {
    std::string_view text;
    std::size_t width;
    bool right;  // aligned on the right, as numbers are; texts on the left
    const char* after;
  } columns[] = {{node, 10, false, " "},
                 {caller, 24, false, " "},
                 {left, 9, true, "  "},
                 {screen, 20, false, " "},
                 {idle, 8, true, "\n"}};
  std::string line;
  for (const auto& column : columns) {
    line += column.right ? RightAligned(column.text, column.width)
                         : LeftAligned(column.text, column.width);
    line += column.after;
  }
  return line;
}

std::string IdleText(std::int32_t seconds) {
  const std::int32_t hours = seconds / 3600;
  // 3725 seconds give 1 hour and 62 % 60 = 2 minutes, so "1:02:05"; 65 seconds give "1:05".
  // Minutes are padded only when an hour stands before them.
  const std::string minutes = hours > 0 ? std::to_string(hours) + ':' + TwoDigits(seconds / 60 % 60)
                                        : std::to_string(seconds / 60);
  return minutes + ':' + TwoDigits(seconds % 60);
}

int RunNodes(const ToolRequest& request, TextOutput& out, TextOutput& /*errors*/) {
  const std::vector<RunningNode> running = FindRunningNodes(request.place);
  if (running.empty()) {
    out << "No node of this door is running (run directory " << RunDirectoryOf(request.place)
        << ").\n";
    return 0;
  }
  out << NodeLine("NODE", "CALLER", "LEFT", "SCREEN", "IDLE");
  for (const RunningNode& node : running) {
    // Caller and screen are text from the node's report, so both pass through PrintableText before
    // they are laid out.
    out << NodeLine(node.node, PrintableText(node.report.caller),
                    std::to_string(node.report.minutesLeft) + " min",
                    PrintableText(node.report.screen), IdleText(node.report.idleSeconds));
  }
  return 0;
}

}  // namespace pollwright
