// Writing a file the sysop named, whole or not at all: the text goes to a new file beside it,
// which is renamed over the name once written, so a failure leaves no half-written file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pollwright {

// Empty on success, else what went wrong in words.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace pollwright
