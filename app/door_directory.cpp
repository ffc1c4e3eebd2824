// The door directory's write check, by the process's effective identity.
#include "app/door_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pollwright {

std::string UnwritableDirectoryMessage(const std::filesystem::path& directory) {
  if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  return "Door directory " + directory.string() + " is not writable (" + std::strerror(errno) +
         "): no topic or vote can be saved";
}

}  // namespace pollwright
