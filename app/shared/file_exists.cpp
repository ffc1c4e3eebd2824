// FEXIST: a directory search for an ordinary file, continued once to see whether the match
// is the only one.
#include "app/shared/file_exists.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/shared/case_insensitive_path.h"
#include "app/shared/directory_entries.h"
#include "doorkit/devices/ascii_case.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// An entry that is, or links to, a regular file; the type the listing gives is taken when it
// is certain, or else the file is looked at.
bool IsOrdinaryFile(const DirectoryEntries& directory, const dirent64& entry) {
  if (entry.d_name[0] == '.') return false;
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status {};
  return fstatat(directory.Descriptor(), entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

// The directory part of `path`, as a path's parent is taken: everything before the last
// separator, without the separators that end it ("/" stays). Empty when there is none.
std::string_view DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  std::string_view directory = path.substr(0, slash + 1);
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  return directory;
}

// How a name is matched: a pattern with a wildcard (or the bracket or escape the matcher
// reads) goes through fnmatch; a plain name is compared directly, case aside, as fnmatch
// would compare it.
class NameMatch {
 public:
  explicit NameMatch(std::string_view pattern)
      : plain_(pattern.find_first_of("*?[\\") == std::string_view::npos), pattern_(pattern) {}

  bool Matches(const char* name) const {
    if (!plain_) return fnmatch(pattern_.c_str(), name, FNM_CASEFOLD | FNM_PERIOD) == 0;
    return EqualIgnoringAsciiCase(name, pattern_);
  }

 private:
  bool plain_;
  std::string pattern_;
};

// Opens the directory as spelt, or else as found without regard to case; `opened` is the
// name it was opened by.
bool OpenDirectory(std::string_view spelt, DirectoryEntries& listing, std::string& opened) {
  opened = spelt.empty() ? std::string(".") : std::string(spelt);
  if (listing.Open(opened)) return true;
  if (spelt.empty()) return false;
  const std::optional<fs::path> found = FindPathIgnoringCase(fs::path(opened));
  if (!found || found->native() == opened) return false;
  opened = found->native();
  return listing.Open(opened);
}

}  // namespace

std::optional<fs::path> FindOnlyFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const std::string_view pattern = path.substr(path.rfind('/') + 1);
  if (pattern.empty()) return std::nullopt;
  const std::string_view directoryPart = DirectoryPart(path);
  std::string directory;
  DirectoryEntries listing;
  if (!OpenDirectory(directoryPart, listing, directory)) return std::nullopt;

  const NameMatch match(pattern);
  std::string found;
  while (const dirent64* entry = listing.Next()) {
    if (!match.Matches(entry->d_name)) continue;
    if (!IsOrdinaryFile(listing, *entry)) continue;
    // The first match, then one continued search: a second match means "not exactly one".
    if (!found.empty()) return std::nullopt;
    found.assign(directory);
    if (found.back() != '/') found.push_back('/');
    found.append(entry->d_name);
  }
  if (found.empty()) return std::nullopt;
  return fs::path(std::move(found));
}

int FEXIST(std::string_view path) { return FindOnlyFile(path) ? 1 : 0; }

}  // namespace pollwright
