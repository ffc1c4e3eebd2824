// Finding, creating and checking the run directory and the node sockets in it.
#include "doorkit/platform/run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Turns a door directory into the private directory that holds its nodes' sockets, and reads the
// node names back from the files there. The door directory's real path is hashed to a key, and the
// key is placed under a per-user base, so the same door and user settings lead to the same place
// without any stored record. Searching starts from that same path and adds the other bases where
// the key may lie. Preparing a directory creates and checks it; finding one creates nothing.
constexpr std::string_view kSocketPrefix = "node-";
constexpr std::string_view kSocketSuffix = ".sock";

// FNV-1a over the path's bytes: a short, stable key for a directory name.
std::string KeyOf(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : text) {
    // Without the cast a byte above 0x7F could be sign-extended and flip the upper bits of the
    // hash as well.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  // Sixteen hex digits, zero-padded, and the closing NUL.
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

bool OwnDirectory(const std::string& path, struct stat& found) {
  // lstat does not follow a link, so a link to a directory fails the S_ISDIR test even when its
  // target belongs to this user.
  return lstat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode) && found.st_uid == geteuid();
}

bool OwnDirectory(const std::string& path) {
  struct stat found {};
  return OwnDirectory(path, found);
}

std::string RealPathOf(const std::string& doorDirectory) {
  std::error_code error;
  // The working directory as the system gives it holds no link and no "." or "..".
  if (doorDirectory.empty()) return fs::current_path(error).string();
  const fs::path start(doorDirectory);
  // Resolving links gives one key to a door reached by different paths. The part of a path that
  // does not exist is kept as written.
  const fs::path real = fs::weakly_canonical(start, error);
  return error ? fs::absolute(start, error).string() : real.string();
}

// Makes `path` if it is missing; then it must be this user's directory, not a link, and is
// closed to everyone else.
bool MakePrivateDirectory(const std::string& path, std::string& error) {
  // An existing entry is no error yet; the ownership check below decides whether it will do.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "Cannot make the run directory " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat found {};
  if (!OwnDirectory(path, found)) {
    error = "The run directory " + path + " is not a directory of this user";
    return false;
  }
  // Needed for a directory that existed before with wider permissions, and where the umask took
  // bits from the new one.
  if ((found.st_mode & 07777) != 0700 && chmod(path.c_str(), 0700) != 0) {
    error = "Cannot close the run directory " + path + " to other users: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultRunDirectory(const std::string& doorDirectory,
                                const std::string& runtimeDirectory) {
  const std::string key = KeyOf(RealPathOf(doorDirectory));
  // A relative runtime directory is ignored, since it would depend on where the program was
  // started.
  if (!runtimeDirectory.empty() && runtimeDirectory.front() == '/') {
    return runtimeDirectory + "/pollwright/" + key;
  }
  const std::string uid = std::to_string(geteuid());
  if (OwnDirectory("/run/user/" + uid)) return "/run/user/" + uid + "/pollwright/" + key;
  return "/tmp/pollwright-" + uid + "/" + key;
}

std::string RunDirectoryOf(const ConsolePlace& place) {
  if (!place.runDirectory.empty()) return place.runDirectory;
  return DefaultRunDirectory(place.doorDirectory, place.runtimeDirectory);
}

std::vector<std::string> RunDirectoriesToSearch(const ConsolePlace& place) {
  const std::string first = RunDirectoryOf(place);
  std::vector<std::string> found{first};
  // A run directory given by name is the only one searched.
  if (!place.runDirectory.empty()) return found;
  const std::string key = fs::path(first).filename().string();
  const std::string uid = std::to_string(geteuid());
  // The door may have been started with another runtime directory setting than this process, so
  // both fallback bases are tried too.
  std::vector<std::string> candidates{"/run/user/" + uid + "/pollwright/" + key,
                                      "/tmp/pollwright-" + uid + "/" + key};
  // Root's own uid would miss doors run by other users, so every user's base is searched for the
  // same key.
  if (geteuid() == 0) {
    std::error_code error;
    for (const fs::directory_entry& user : fs::directory_iterator("/run/user", error)) {
      candidates.push_back(user.path().string() + "/pollwright/" + key);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("/tmp", error)) {
      if (entry.path().filename().string().starts_with("pollwright-")) {
        candidates.push_back(entry.path().string() + "/" + key);
      }
    }
  }
  for (const std::string& candidate : candidates) {
    std::error_code error;
    // Drops missing candidates and those already listed; the first entry stays even if it does not
    // exist.
    if (fs::is_directory(candidate, error) &&
        std::find(found.begin(), found.end(), candidate) == found.end()) {
      found.push_back(candidate);
    }
  }
  return found;
}

// The default's parent (".../pollwright" or "/tmp/pollwright-<uid>") is made private as well;
// a run directory the sysop named is taken as the one place to prepare.
bool PrepareRunDirectory(const std::string& path, std::string& error) {
  const fs::path parent = fs::path(path).parent_path();
  const std::string parentName = parent.filename().string();
  const bool defaultParent = parentName == "pollwright" || parentName.starts_with("pollwright-");
  // The parent goes first because mkdir makes one level only.
  if (defaultParent && !MakePrivateDirectory(parent.string(), error)) return false;
  return MakePrivateDirectory(path, error);
}

bool ValidNodeName(const std::string& node) {
  // With neither '/' nor '.' allowed, a valid name cannot lead out of the run directory when it is
  // put into a path.
  if (node.empty() || node.size() > 32) return false;
  return std::all_of(node.begin(), node.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_';
  });
}

std::string NodeSocketPath(const std::string& runDirectory, const std::string& node) {
  return runDirectory + "/" + std::string(kSocketPrefix) + node + std::string(kSocketSuffix);
}

std::string NodeLockPath(const std::string& runDirectory, const std::string& node) {
  return runDirectory + "/" + std::string(kSocketPrefix) + node + ".lock";
}

std::vector<std::string> NodesWithSockets(const std::string& runDirectory) {
  std::vector<std::string> nodes;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(runDirectory, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kSocketPrefix) || !name.ends_with(kSocketSuffix)) continue;
    // "node-12.sock" has 12 characters, and 12 - 5 - 5 leaves the 2 of "12". Prefix and suffix
    // cannot overlap, so the shortest match, "node-.sock", gives an empty name, which
    // ValidNodeName turns down.
    const std::string node = name.substr(kSocketPrefix.size(),
                                         name.size() - kSocketPrefix.size() - kSocketSuffix.size());
    if (ValidNodeName(node) && entry.is_socket(error)) nodes.push_back(node);
  }
  // Numbers in their order: "2" before "10".
  std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
    // A shorter name sorts first and equal lengths compare by character, which orders numbers
    // without parsing them as long as they have no leading zeros.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return nodes;
}

}  // namespace pollwright
