// The door directory as messages show it, and its write check by the process's effective
// identity.
#include "app/door_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pollwright {

std::string ShownDirectory(const std::filesystem::path& directory) {
  if (directory.is_absolute()) return directory.string();
  std::error_code ignored;
  const std::filesystem::path absolute =
      std::filesystem::absolute(directory.empty() ? "." : directory, ignored);
  std::string shown = absolute.empty() ? directory.string() : absolute.lexically_normal().string();
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();  // "/srv/polls/." ends in '/'
  return shown;
}

std::string UnwritableDirectoryMessage(const std::filesystem::path& directory) {
  if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  const std::string reason = std::strerror(errno);
  return "Door directory " + ShownDirectory(directory) + " is not writable (" + reason +
         "): no topic or vote can be saved";
}

}  // namespace pollwright
