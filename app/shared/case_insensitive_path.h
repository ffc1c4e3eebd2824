// Finding files by name without regard to case, as the door's files are named on a file
// system that ignores case: "/SBBS/NODE1/DOOR.SYS" finds /sbbs/node1/door.sys and
// "TOPICS.DAT" finds topics.dat.
#pragma once

#include <filesystem>
#include <optional>

namespace pollwright {

// The existing path that matches `path` part by part, each part compared without regard to
// ASCII case (an exact match is preferred). Empty when nothing matches. A relative path is
// looked up from the current directory.
std::optional<std::filesystem::path> FindPathIgnoringCase(const std::filesystem::path& path);

// The path to use when opening `path`: the existing match when there is one, otherwise
// `path` itself with its directory part resolved without regard to case (a new file gets
// the name as written).
std::filesystem::path ResolvePathIgnoringCase(const std::filesystem::path& path);

}  // namespace pollwright
