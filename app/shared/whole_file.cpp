// A whole file read with open and read.
#include "app/shared/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/shared/case_insensitive_path.h"

namespace pollwright {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  // O_NOCTTY keeps a path that names a terminal from making it the process's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may change errno, so the read's error is kept across it for the caller to see.
      const int error = errno;
      ::close(fd);
      errno = error;
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> ReadWholeFileIgnoringCase(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  // errno is looked at only after a failure; any error but ENOENT, such as EACCES, goes back
  // without a search.
  if (bytes || errno != ENOENT) return bytes;
  const std::filesystem::path resolved = ResolvePathIgnoringCase(path);
  if (resolved == path) {
    // The search may have changed errno, so it is set again.
    errno = ENOENT;
    return std::nullopt;
  }
  return ReadWholeFile(resolved);
}

}  // namespace pollwright
