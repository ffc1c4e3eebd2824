// The door directory in messages, and whether the door can write into it, where the topic and
// vote files are kept.
#pragma once

#include <filesystem>
#include <string>

namespace pollwright {

// The directory as a message shows it: a relative one (the current directory among them) as
// the absolute path it stands for, so the sysop sees where the door looked.
std::string ShownDirectory(const std::filesystem::path& directory);

// Empty when the door may create and change files in `directory`; otherwise a line saying it
// cannot and what that means for the call (listing and voting may still work).
std::string UnwritableDirectoryMessage(const std::filesystem::path& directory);

}  // namespace pollwright
