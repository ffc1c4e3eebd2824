// Reading a small file whole, straight through the system, so that reading the door's own
// files at start sets up no C++ stream.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pollwright {

// The file's bytes; empty, with errno telling why, when it cannot be opened or read (a
// directory cannot be read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace pollwright
