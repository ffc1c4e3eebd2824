// The sysop commands of this build: none is built in yet, so each says so and ends with the
// status of a bad command line.
#include "app/sysop_commands.h"

#include <iostream>
#include <string_view>

namespace pollwright {
namespace {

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

int RunPollCommand(const std::vector<std::string>& /*arguments*/,
                   const LaunchSettings& /*settings*/) {
  return NotAvailable("poll");
}

}  // namespace pollwright
