// Part-by-part lookup of a path without regard to ASCII case.
#include "app/shared/case_insensitive_path.h"

#include <system_error>

#include "doorkit/devices/ascii_case.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Whether `path` names an entry as spelt (a link counts, wherever it points).
bool ExistsAsSpelt(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The entry of `directory` named `name`, exact match first, then ignoring case.
std::optional<fs::path> FindEntry(const fs::path& directory, const fs::path& name) {
  fs::path exact = directory / name;
  if (ExistsAsSpelt(exact)) return exact;
  const std::string wanted = name.string();
  const fs::path where = directory.empty() ? fs::path(".") : directory;
  std::error_code error;
  fs::directory_iterator it(where, error);
  if (error) return std::nullopt;
  for (const fs::directory_entry& entry : it) {
    const fs::path candidate = entry.path().filename();
    if (EqualIgnoringAsciiCase(candidate.native(), wanted)) return directory / candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> FindPathIgnoringCase(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  // A path that exists as spelt is its own match, found with one look: each of its parts then
  // matches exactly, which the walk below would prefer part by part.
  if (ExistsAsSpelt(path)) return path;
  fs::path found = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") {
      found /= part;
      continue;
    }
    std::optional<fs::path> next = FindEntry(found, part);
    if (!next) return std::nullopt;
    found = *next;
  }
  return found;
}

fs::path ResolvePathIgnoringCase(const fs::path& path) {
  if (std::optional<fs::path> existing = FindPathIgnoringCase(path)) return *existing;
  const fs::path parent = path.parent_path();
  if (parent.empty()) return path;
  // With /bbs present and no such file in it, "/BBS/NEW.DAT" becomes "/bbs/NEW.DAT".
  if (std::optional<fs::path> directory = FindPathIgnoringCase(parent)) {
    return *directory / path.filename();
  }
  return path;
}

}  // namespace pollwright
