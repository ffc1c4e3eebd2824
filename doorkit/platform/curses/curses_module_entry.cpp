// The entry point of the console module (see curses_module_entry.h): the curses console
// opened for the program. Whatever goes wrong inside becomes the error text, never an
// exception that would unwind into the program's frames.
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "doorkit/platform/curses/curses_console.h"
#include "doorkit/platform/curses_module_entry.h"

namespace {

void WriteError(const std::string& text, char* error, std::size_t errorSize) {
  if (error == nullptr || errorSize == 0) return;
  const std::size_t length = std::min(text.size(), errorSize - 1);
  std::memcpy(error, text.data(), length);
  error[length] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) pollwright::SysopConsole*
pollwright_open_curses_console(const pollwright::CursesModuleRequest* request, char* error,
                               std::size_t errorSize) noexcept {
  try {
    if (std::strcmp(request->version, POLLWRIGHT_VERSION) != 0) {
      WriteError(std::string("The console module is of version ") + POLLWRIGHT_VERSION +
                     ", the program of version " + request->version,
                 error, errorSize);
      return nullptr;
    }
    std::string reason;
    std::unique_ptr<pollwright::CursesConsole> console =
        pollwright::CursesConsole::Open(request->devicePath, reason);
    if (!console) {
      WriteError(reason, error, errorSize);
      return nullptr;
    }
    console->SetStatusHint(request->statusHint);
    return console.release();
  } catch (const std::exception& failure) {
    WriteError(std::string("The console cannot be opened: ") + failure.what(), error, errorSize);
  } catch (...) {
    WriteError("The console cannot be opened", error, errorSize);
  }
  return nullptr;
}
