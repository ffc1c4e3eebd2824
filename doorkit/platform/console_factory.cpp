// The console the door gets, by the request and the caller's line.
#include "doorkit/platform/console_factory.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>

#include "doorkit/platform/curses_module.h"
#include "doorkit/platform/sysop_console.h"

namespace pollwright {
namespace {

// The terminal device behind `descriptor`: for /dev/tty the terminal it stands for, so a
// terminal is known whichever name it was opened by. Empty when it is no character device.
std::optional<dev_t> TerminalDevice(int descriptor) {
  unsigned int encoded = 0;
  if (ioctl(descriptor, TIOCGDEV, &encoded) == 0) {
    return makedev((encoded & 0xfff00U) >> 8, (encoded & 0xffU) | ((encoded >> 12) & 0xfff00U));
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  return status.st_rdev;
}

std::optional<dev_t> DeviceAtPath(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  const std::optional<dev_t> device = TerminalDevice(descriptor);
  close(descriptor);
  return device;
}

// The serial device is only looked at, not opened: opening a modem line can raise DTR.
std::optional<dev_t> SerialDevice(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  return status.st_rdev;
}

bool LineUsesDevice(const LineChoice& line, dev_t device) {
  switch (line.source) {
    case LineSource::None:
    case LineSource::Connect:
      return false;
    case LineSource::Descriptors:
      return TerminalDevice(line.descriptors.read) == device ||
             TerminalDevice(line.descriptors.write) == device;
    case LineSource::SerialDevice:
      return SerialDevice(line.device) == device;
  }
  return false;
}

// The terminal at `devicePath` as the console, or no console when it cannot be one (`error`
// says why).
std::unique_ptr<SysopConsole> TerminalOrNoConsole(const std::string& devicePath,
                                                  std::string& error) {
  std::unique_ptr<SysopConsole> console = OpenCursesConsole(devicePath, "", error);
  if (!console) return std::make_unique<NoConsole>();
  return console;
}

std::unique_ptr<SysopConsole> OpenNamedDevice(const ConsoleRequest& request, const LineChoice& line,
                                              std::string& error) {
  if (IsCallersTerminal(request.device, line)) {
    error = "The console " + request.device + " (" + request.origin + ") is the caller's line";
    return std::make_unique<NoConsole>();
  }
  return TerminalOrNoConsole(request.device, error);
}

// Without a controlling terminal (a door a BBS daemon started) the console module is never
// loaded. With one, a module that cannot be loaded is an error the sysop is told of.
std::unique_ptr<SysopConsole> OpenControllingTerminal(const LineChoice& line, std::string& error) {
  const std::optional<dev_t> device = DeviceAtPath("/dev/tty");
  if (!device || LineUsesDevice(line, *device)) return std::make_unique<NoConsole>();
  if (!LoadCursesModule(error)) return std::make_unique<NoConsole>();
  std::string ignored;  // no console asked for by name: a terminal that cannot be one is no error
  return TerminalOrNoConsole("/dev/tty", ignored);
}

}  // namespace

bool IsCallersTerminal(const std::string& devicePath, const LineChoice& line) {
  const std::optional<dev_t> device = DeviceAtPath(devicePath);
  return device && LineUsesDevice(line, *device);
}

std::unique_ptr<SysopConsole> OpenConsole(const ConsoleRequest& request, const LineChoice& line,
                                          std::string& error) {
  switch (request.source) {
    case ConsoleSource::None:
      return std::make_unique<NoConsole>();
    case ConsoleSource::NamedDevice:
      return OpenNamedDevice(request, line, error);
    case ConsoleSource::ControllingTerminal:
      return OpenControllingTerminal(line, error);
  }
  return std::make_unique<NoConsole>();
}

}  // namespace pollwright
