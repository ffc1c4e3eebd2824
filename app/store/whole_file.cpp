// A file written beside its name and renamed over it.
#include "app/store/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pollwright {
namespace {

// The permissions the new file gets: those of the file it replaces, else those any new file
// gets under the process's umask. (The umask can only be read by setting it; the sysop's tools
// that write files run one thread.)
mode_t ModeFor(const std::filesystem::path& path) {
  struct stat old = {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncDirectory(const std::filesystem::path& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

int WriteAllTo(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(descriptor, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int ReplaceFileWhole(const std::filesystem::path& path, std::string_view text) {
  if (std::error_code ignored; std::filesystem::is_directory(path, ignored)) return EISDIR;
  const std::filesystem::path parent =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string fresh = (parent / ("." + path.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkostemp(fresh.data(), O_CLOEXEC);
  if (descriptor < 0) return errno;
  int failure = WriteAllTo(descriptor, text);
  if (failure == 0 && ::fchmod(descriptor, ModeFor(path)) != 0) failure = errno;
  if (failure == 0 && ::fsync(descriptor) != 0) failure = errno;
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(fresh.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(fresh.c_str());
    return failure;
  }
  SyncDirectory(parent);
  return 0;
}

}  // namespace pollwright
