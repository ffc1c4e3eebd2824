// Reading a small file whole, straight through the system, so that reading the door's own
// files at start sets up no C++ stream.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pollwright {

// Appends everything left to read from `descriptor` to `text`; 0 or the error number.
int ReadAllFrom(int descriptor, std::string& text);

// The file's bytes; empty, with errno telling why, when it cannot be opened or read (a
// directory cannot be read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The same for a door's file named without regard to case: the path as spelt is opened at
// once, and only when it is not there is the matching file looked for part by part.
std::optional<std::string> ReadWholeFileIgnoringCase(const std::filesystem::path& path);

}  // namespace pollwright
