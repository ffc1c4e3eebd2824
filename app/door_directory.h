// Whether the door can write into its directory, where the topic and vote files are kept.
#pragma once

#include <filesystem>
#include <string>

namespace pollwright {

// Empty when the door may create and change files in `directory`; otherwise a line saying it
// cannot and what that means for the call (listing and voting may still work).
std::string UnwritableDirectoryMessage(const std::filesystem::path& directory);

}  // namespace pollwright
