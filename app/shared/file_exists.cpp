// FEXIST: a directory search for an ordinary file, continued once to see whether the match
// is the only one.
#include "app/shared/file_exists.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/shared/case_insensitive_path.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// An entry that is, or links to, a regular file; the type the listing gives is taken when it
// is certain, or else the file is looked at.
bool IsOrdinaryFile(DIR* directory, const dirent& entry) {
  if (entry.d_name[0] == '.') return false;
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status {};
  return fstatat(dirfd(directory), entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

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
  const std::unique_ptr<DIR, DirectoryCloser> listing(
      opendir(directory.empty() ? "." : directory.c_str()));
  if (!listing) return std::nullopt;

  std::optional<fs::path> match;
  while (const dirent* entry = readdir(listing.get())) {
    if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
    if (!IsOrdinaryFile(listing.get(), *entry)) continue;
    // The first match, then one continued search: a second match means "not exactly one".
    if (match) return std::nullopt;
    match = (directory.empty() ? fs::path(".") : directory) / entry->d_name;
  }
  return match;
}

int FEXIST(std::string_view path) { return FindOnlyFile(path) ? 1 : 0; }

}  // namespace pollwright
