// `nodes`: every node of the door directory that answers on its socket, one line each.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "doorkit/platform/running_nodes.h"
#include "doorkit/platform/sysop_tools.h"

namespace pollwright {
namespace {

// Gives h:mm:ss from one hour up and m:ss below it: 3725 becomes 1:02:05 and 65 becomes 1:05. The
// leading part is not padded, and a width holds for one output only, so it is set again before
// each padded part.
std::string IdleText(std::int32_t seconds) {
  std::ostringstream text;
  const std::int32_t hours = seconds / 3600;
  if (hours > 0)
    text << hours << ':' << std::setw(2) << std::setfill('0') << seconds / 60 % 60;
  else
    text << seconds / 60;
  text << ':' << std::setw(2) << std::setfill('0') << seconds % 60;
  return text.str();
}

void PrintLine(std::ostream& out, const std::string& node, const std::string& caller,
               const std::string& left, const std::string& screen, const std::string& idle) {
  // The widths are minimums: a longer name is not cut but pushes the rest of its line to the
  // right.
  out << std::left << std::setw(10) << node << ' ' << std::setw(24) << caller << ' ' << std::right
      << std::setw(9) << left << "  " << std::left << std::setw(20) << screen << ' ' << std::right
      << std::setw(8) << idle << '\n';
}

}  // namespace

int RunNodes(const ToolRequest& request, std::ostream& out, std::ostream& /*errors*/) {
  const std::vector<RunningNode> running = FindRunningNodes(request.place);
  if (running.empty()) {
    out << "No node of this door is running (run directory " << RunDirectoryOf(request.place)
        << ").\n";
    // Finding no node counts as a normal answer, with the same result as a full listing.
    return 0;
  }
  // The headings go through the same function as the nodes, which keeps both on the same columns.
  PrintLine(out, "NODE", "CALLER", "LEFT", "SCREEN", "IDLE");
  for (const RunningNode& node : running) {
    PrintLine(out, node.node, PrintableText(node.report.caller),
              std::to_string(node.report.minutesLeft) + " min", PrintableText(node.report.screen),
              IdleText(node.report.idleSeconds));
  }
  return 0;
}

}  // namespace pollwright
