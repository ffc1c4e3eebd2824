// `nodes`: every node of the door directory that answers on its socket, one line each.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "doorkit/platform/console_client.h"
#include "doorkit/platform/cp437_glyphs.h"
#include "doorkit/platform/sysop_tools.h"

namespace pollwright {
namespace {

std::string IdleText(std::int32_t seconds) {
  std::ostringstream text;
  const std::int32_t hours = seconds / 3600;
  if (hours > 0) text << hours << ':' << std::setw(2) << std::setfill('0') << seconds / 60 % 60;
  else text << seconds / 60;
  text << ':' << std::setw(2) << std::setfill('0') << seconds % 60;
  return text.str();
}

// A text of the door's (code page 437) as the terminal's UTF-8, control codes as '?', so
// nothing in a caller's name can act on the sysop's terminal.
std::string Printable(std::string_view text) {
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

void PrintLine(std::ostream& out, const std::string& node, const std::string& caller,
               const std::string& left, const std::string& screen, const std::string& idle) {
  out << std::left << std::setw(10) << node << ' ' << std::setw(24) << caller << ' '
      << std::right << std::setw(9) << left << "  " << std::left << std::setw(20) << screen
      << ' ' << std::right << std::setw(8) << idle << '\n';
}

}  // namespace

int RunNodes(const ToolRequest& request, std::ostream& out, std::ostream& /*errors*/) {
  const std::string runDirectory = RunDirectoryOf(request.place);
  bool any = false;
  for (const std::string& node : NodesWithSockets(runDirectory)) {
    const std::optional<NodeReportCopy> report = QueryNode(runDirectory, node);
    if (!report) continue;  // a socket left by a door that did not end normally
    if (!any) PrintLine(out, "NODE", "CALLER", "LEFT", "SCREEN", "IDLE");
    any = true;
    PrintLine(out, node, Printable(report->caller), std::to_string(report->minutesLeft) + " min",
              Printable(report->screen), IdleText(report->idleSeconds));
  }
  if (!any) out << "No node of this door is running (run directory " << runDirectory << ").\n";
  return 0;
}

}  // namespace pollwright
