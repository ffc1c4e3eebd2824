// A file written beside its name and renamed over it.
#include "app/tools/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace pollwright {
namespace {

// Writes text to a temporary file in the target's own directory, flushes it to disk and renames it
// over the target. An errno value runs through the steps, each skipped once one has failed, and is
// put into words at the end; the leftover temporary is then removed.
std::string Reason(int errorNumber) {
  return std::error_code(errorNumber, std::generic_category()).message();
}

int WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(descriptor, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
  const std::string shown = "Could not write " + path.string() + ": ";
  if (std::filesystem::is_directory(path)) return shown + Reason(EISDIR);
  const std::filesystem::path parent =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temporary = (parent / ("." + path.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return shown + Reason(errno);
  int failure = WriteAll(descriptor, text);
  // mkstemp creates the file for its owner alone, so without this the finished file could not be
  // read by other users.
  if (failure == 0 && ::fchmod(descriptor, 0644) != 0) failure = errno;
  if (failure == 0 && ::fsync(descriptor) != 0) failure = errno;
  // The descriptor is closed even after a failure, but the earlier failure is the one reported.
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure == 0) return {};
  ::unlink(temporary.c_str());
  return shown + Reason(failure);
}

}  // namespace pollwright
