// The console the door gets, by POLLWRIGHT_CONSOLE, the controlling terminal and the line.
#include "doorkit/platform/console_factory.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "doorkit/platform/curses_console.h"
#include "doorkit/platform/sysop_console.h"

namespace pollwright {

bool IsCallersLine(int callerLineDescriptor) {
  if (callerLineDescriptor < 0) return false;
  if (IsControllingTerminal(callerLineDescriptor)) return true;
  const bool lineIsStandard =
      callerLineDescriptor == STDIN_FILENO || callerLineDescriptor == STDOUT_FILENO;
  return lineIsStandard &&
         (IsControllingTerminal(STDIN_FILENO) || IsControllingTerminal(STDOUT_FILENO));
}

bool ConsoleNamedBySetting() {
  const char* setting = std::getenv("POLLWRIGHT_CONSOLE");
  return setting != nullptr && *setting != '\0';
}

namespace {

// The terminal at `devicePath` as the console, or no console when it cannot be one (`error`
// says why).
std::unique_ptr<SysopConsole> TerminalOrNoConsole(const std::string& devicePath,
                                                  std::string& error) {
  std::unique_ptr<SysopConsole> console = CursesConsole::Open(devicePath, error);
  if (!console) return std::make_unique<NoConsole>();
  return console;
}

std::unique_ptr<SysopConsole> OpenControllingTerminal(int callerLineDescriptor) {
  if (IsCallersLine(callerLineDescriptor)) return std::make_unique<NoConsole>();
  std::string ignored;  // no console asked for by name: going without one is no error
  return TerminalOrNoConsole("/dev/tty", ignored);
}

}  // namespace

// A descriptor of /dev/tty names the device /dev/tty, not the terminal behind it, so the
// terminal is known by the session it controls.
bool IsControllingTerminal(int descriptor) {
  if (!isatty(descriptor)) return false;
  const pid_t session = tcgetsid(descriptor);
  return session >= 0 && session == getsid(0);
}

std::unique_ptr<SysopConsole> OpenConsole(int callerLineDescriptor, std::string& error) {
  if (!ConsoleNamedBySetting()) return OpenControllingTerminal(callerLineDescriptor);
  const char* setting = std::getenv("POLLWRIGHT_CONSOLE");
  if (std::string_view(setting) == "none") return std::make_unique<NoConsole>();
  return TerminalOrNoConsole(setting, error);
}

}  // namespace pollwright
