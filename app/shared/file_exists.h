// FEXIST: does a path (which may hold the wildcards * and ?) name exactly one ordinary file?
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pollwright {

// 1 when `path` names exactly one ordinary file, else 0. The directory part is matched
// without regard to case; the last part may hold * and ?, matched without regard to case.
// Hidden files (a leading dot), directories and anything else but a regular file never
// match; a pattern that matches two or more files gives 0; a search that fails gives 0.
int FEXIST(std::string_view path);

// The one ordinary file that makes FEXIST(path) give 1, found with the same single search;
// empty when FEXIST gives 0. Each directory is tried as spelt before any is listed, so only
// the last directory is read when the path's directories exist as written.
std::optional<std::filesystem::path> FindOnlyFile(std::string_view path);

}  // namespace pollwright
