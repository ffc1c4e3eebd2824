// A whole file read with open and read.
#include "app/shared/whole_file_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/shared/case_insensitive_path.h"

namespace pollwright {

// Bytes read before a failure stay in `text`. The error comes back as the result, so a close that
// follows cannot overwrite it.
int ReadAllFrom(int descriptor, std::string& text) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  const int failure = ReadAllFrom(fd, bytes);
  ::close(fd);
  // An empty file succeeds too, giving an empty string rather than no value.
  if (failure == 0) return bytes;
  errno = failure;
  return std::nullopt;
}

std::optional<std::string> ReadWholeFileIgnoringCase(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (bytes || errno != ENOENT) return bytes;
  const std::filesystem::path resolved = ResolvePathIgnoringCase(path);
  // The same path back means no other spelling was found; the lookup may have changed errno, so
  // ENOENT is restored.
  if (resolved == path) {
    errno = ENOENT;
    return std::nullopt;
  }
  // When only the directory part matched, this open reports the missing file itself.
  return ReadWholeFile(resolved);
}

}  // namespace pollwright
