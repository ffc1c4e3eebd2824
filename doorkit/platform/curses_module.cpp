// Finding and loading the console module, once, and opening consoles through its entry point.
#include "doorkit/platform/curses_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "doorkit/platform/curses_module_entry.h"

namespace pollwright {
namespace {

using OpenEntry = decltype(&pollwright_open_curses_console);

struct LoadedModule {
  OpenEntry open = nullptr;
  std::string error;  // why there is no module, when `open` is null
};

// The folder of the program's own file, however it was started; empty when it cannot be told.
std::string ProgramFolder() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  const std::string file(path.data(), static_cast<std::size_t>(length));
  return file.substr(0, file.rfind('/'));
}

std::vector<std::string> ModuleCandidates(const std::string& folder) {
  return {folder + "/" POLLWRIGHT_CURSES_MODULE,
          folder + "/" POLLWRIGHT_CURSES_MODULE_DIR "/" POLLWRIGHT_CURSES_MODULE};
}

// The first candidate that is there is the module: one that is there but will not load (a
// library of its own missing, say) is an error, not a reason to try an older copy elsewhere.
LoadedModule Load() {
  LoadedModule loaded;
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    loaded.error = "The console module " POLLWRIGHT_CURSES_MODULE
                   " cannot be found: the program's own file cannot be told";
    return loaded;
  }
  const std::vector<std::string> candidates = ModuleCandidates(folder);
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      loaded.error = "The console module cannot be loaded: " + std::string(dlerror());
      return loaded;
    }
    loaded.open = reinterpret_cast<OpenEntry>(dlsym(module, "pollwright_open_curses_console"));
    if (loaded.open == nullptr) {
      loaded.error = "The console module " + path + " has no entry point";
      dlclose(module);
    }
    return loaded;  // kept loaded for the life of the process: its consoles' code is there
  }
  loaded.error = "The console module " POLLWRIGHT_CURSES_MODULE " is neither in " + folder +
                 " nor in " + folder + "/" POLLWRIGHT_CURSES_MODULE_DIR;
  return loaded;
}

const LoadedModule& Module() {
  static const LoadedModule module = Load();
  return module;
}

}  // namespace

bool LoadCursesModule(std::string& error) {
  if (Module().open != nullptr) return true;
  error = Module().error;
  return false;
}

std::unique_ptr<SysopConsole> OpenCursesConsole(const std::string& devicePath,
                                                const std::string& statusHint,
                                                std::string& error) {
  if (!LoadCursesModule(error)) return nullptr;
  const CursesModuleRequest request{POLLWRIGHT_VERSION, devicePath.c_str(), statusHint.c_str()};
  std::array<char, 512> reason{};
  std::unique_ptr<SysopConsole> console(Module().open(&request, reason.data(), reason.size()));
  if (!console) error = reason.data();
  return console;
}

}  // namespace pollwright
