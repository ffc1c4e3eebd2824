// The sysop commands' arguments: the place `watch` and `nodes` look in; `poll` runs the poll
// tools on the door directory.
#include "app/sysop_commands.h"

#include <sys/ioctl.h>
#include <unistd.h>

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

// The value of `option` at `arguments[at]`, given as "--option=VALUE" or as the next argument;
// moves `at` past what it took. False when `arguments[at]` is not that option.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& at, std::string_view option,
               std::string& value) {
  const std::string& argument = arguments[at];
  if (argument.starts_with(std::string(option) + "=")) {
    value = argument.substr(option.size() + 1);
    return true;
  }
  if (argument != option || at + 1 >= arguments.size()) return false;
  value = arguments[++at];
  return true;
}

}  // namespace

SocketPlace SocketPlaceOf(const LaunchSettings& settings) {
  SocketPlace place;
  place.runDirectory = settings.runDirectory.string();
  place.doorDirectory = settings.doorDirectory.string();
  place.runtimeDirectory = settings.runtimeDirectory;
  if (settings.node) place.node = std::to_string(*settings.node);
  return place;
}

bool ReadToolPlace(const std::vector<std::string>& arguments, bool nodeArgument,
                   const LaunchSettings& settings, SocketPlace& place, std::string& error) {
  place = SocketPlaceOf(settings);
  bool nodeGiven = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    std::string value;
    if (TakeValue(arguments, at, "-p", value) || TakeValue(arguments, at, "--path", value)) {
      place.doorDirectory = value;
    } else if (TakeValue(arguments, at, "--run-dir", value)) {
      place.runDirectory = value;
    } else if (TakeValue(arguments, at, "-n", value) || TakeValue(arguments, at, "--node", value)) {
      place.node = value;
    } else if (nodeArgument && !arguments[at].starts_with("-") && !nodeGiven) {
      place.node = arguments[at];
      nodeGiven = true;
    } else {
      error = arguments[at] + ": unexpected argument";
      return false;
    }
  }
  return true;
}

int RunPollCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings,
                   TextOutput& out, TextOutput& errors) {
  return PollCommand(arguments, {OutputColumns(), settings.doorDirectory}, out, errors);
}

}  // namespace pollwright
