// The sysop commands of this build: the poll tools; watch and nodes are not built in yet, so
// each says so and ends with the status of a bad command line.
#include "app/sysop_commands.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string_view>

#include "app/tools/poll_command.h"

namespace pollwright {
namespace {

// The columns of the terminal on standard output; 0 when it is not a terminal.
std::size_t OutputColumns() {
  struct winsize size = {};
  if (::isatty(STDOUT_FILENO) == 0 || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

int NotAvailable(std::string_view command) {
  std::cerr << "pollwright " << command << ": not available in this build\n";
  return 2;
}

}  // namespace

int RunWatchCommand(const std::vector<std::string>& /*arguments*/,
                    const LaunchSettings& /*settings*/) {
  return NotAvailable("watch");
}

int RunNodesCommand(const std::vector<std::string>& /*arguments*/,
                    const LaunchSettings& /*settings*/) {
  return NotAvailable("nodes");
}

int RunPollCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings) {
  return PollCommand(arguments, {OutputColumns(), settings.doorDirectory}, std::cout, std::cerr);
}

}  // namespace pollwright
