// The sysop commands that share the door's executable: `pollwright watch [NODE]`,
// `pollwright nodes` and `pollwright poll ...`. Each takes its own arguments (after its name)
// and the launch settings, and gives the program's exit status.
#pragma once

#include <string>
#include <vector>

#include "app/launch_settings.h"

namespace pollwright {

int RunWatchCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings);
int RunNodesCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings);
int RunPollCommand(const std::vector<std::string>& arguments, const LaunchSettings& settings);

}  // namespace pollwright
