// FEXIST: a directory search for an ordinary file, continued once to see whether the match
// is the only one.
#include "app/shared/file_exists.h"

#include <fnmatch.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/shared/case_insensitive_path.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

bool IsOrdinaryFile(const fs::directory_entry& entry) {
  std::error_code error;
  const std::string name = entry.path().filename().string();
  return !name.empty() && name[0] != '.' && entry.is_regular_file(error) && !error;
}

}  // namespace

std::optional<fs::path> FindOnlyFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const fs::path wanted{std::string(path)};
  const std::string pattern = wanted.filename().string();
  if (pattern.empty()) return std::nullopt;

  fs::path directory = wanted.parent_path();
  if (!directory.empty()) {
    std::optional<fs::path> found = FindPathIgnoringCase(directory);
    if (!found) return std::nullopt;
    directory = *found;
  }
  std::error_code error;
  fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, error);
  if (error) return std::nullopt;

  std::optional<fs::path> match;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
    if (!IsOrdinaryFile(entry)) continue;
    // The first match, then one continued search: a second match means "not exactly one".
    if (match) return std::nullopt;
    match = entry.path();
  }
  return match;
}

int FEXIST(std::string_view path) { return FindOnlyFile(path) ? 1 : 0; }

}  // namespace pollwright
