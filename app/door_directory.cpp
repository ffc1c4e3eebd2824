// The door directory's write check, by the process's effective identity.
#include "app/door_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pollwright {

std::string UnwritableDirectoryMessage(const std::filesystem::path& directory) {
  if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  const std::string reason = std::strerror(errno);
  std::error_code ignored;
  const std::filesystem::path shown =
      directory == "." ? std::filesystem::current_path(ignored) : directory;
  return "Door directory " + shown.string() + " is not writable (" + reason +
         "): no topic or vote can be saved";
}

}  // namespace pollwright
