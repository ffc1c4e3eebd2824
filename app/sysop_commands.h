// The sysop commands that share the door's executable: `pollwright watch [NODE]`,
// `pollwright nodes` and `pollwright poll ...`. Each takes its own arguments (after its name)
// and the launch settings. `watch` and `nodes` are the Linux devices' own tools: here they get
// the place they look in, which the program hands on to them.
#pragma once

#include <string>
#include <vector>

#include "app/launch_settings.h"
#include "doorkit/devices/text_output.h"

namespace pollwright {

// Where a door's console sockets are: the run directory (empty: the default), the door
// directory (empty: the current one), the user's runtime directory, and the node (empty: the
// door's fallback, or for `watch` the node to choose).
struct SocketPlace {
  std::string runDirectory;
  std::string doorDirectory;
  std::string runtimeDirectory;
  std::string node;
};

// The place by the launch settings alone, as the door takes it.
SocketPlace SocketPlaceOf(const LaunchSettings& settings);

// The place a tool looks in: the settings, then the tool's own arguments (-p/--path DIR,
// --run-dir DIR, -n/--node N, and for `watch` the node on its own). False, with `error`
// naming the argument, on anything else.
bool ReadToolPlace(const std::vector<std::string>& arguments, bool nodeArgument,
                   const LaunchSettings& settings, SocketPlace& place, std::string& error);

// `pollwright poll ...`: its report on `out`, what is wrong on `errors`.
int RunPollCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings,
                   TextOutput& out, TextOutput& errors);

}  // namespace pollwright
