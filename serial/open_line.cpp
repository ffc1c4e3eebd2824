// Choosing and opening the caller's line, with the messages a sysop sees when it fails.
#include "serial/open_line.h"

#include "serial/line_port.h"
#include "serial/descriptor_line_port.h"
#include "serial/line_environment.h"
#include "serial/tty_device_port.h"

namespace pollwright {

namespace {

std::unique_ptr<LinePort> OpenGivenLine(std::string& error) {
  const std::string setting = LineDescriptorSetting();
  const std::string named = std::string(kLineDescriptorVariable) + "=" + setting;
  if (setting.empty()) {
    error = std::string("No caller's line was given: ") + kLineDescriptorVariable + " is not set";
    return nullptr;
  }
  const auto line = ParseLineDescriptors(setting);
  if (!line) {
    error = "Cannot use the caller's line " + named +
            ": not a descriptor number (give a number, 0 or stdio)";
    return nullptr;
  }
  std::string reason;
  auto port = DescriptorLinePort::Open(*line, reason);
  if (!port) error = "Cannot use the caller's line " + named + ": " + reason;
  return port;
}

std::unique_ptr<LinePort> OpenSerialDevice(int portNumber, std::string& error) {
  const std::string name = "COM" + std::to_string(portNumber);
  const std::string path = ComDevicePath(portNumber);
  if (path.empty()) {
    error = portNumber < 1 ? "Serial port " + name + " does not exist"
                           : "Serial port " + name + " has no device: set POLLWRIGHT_" + name +
                                 " to its path";
    return nullptr;
  }
  std::string reason;
  auto port = TtyDevicePort::Open(path, reason);
  if (!port) error = "Cannot open serial port " + name + " (" + path + "): " + reason;
  return port;
}

}  // namespace

int LineDriverProbe() { return LineDescriptorSetting().empty() ? 0 : kDriverPresent; }

std::unique_ptr<LinePort> OpenLine(int portNumber, LineBackEnd backEnd, std::string& error) {
  if (portNumber == 0) return std::make_unique<ClosedPort>();
  switch (backEnd) {
    case LineBackEnd::None:
      return std::make_unique<ClosedPort>();
    case LineBackEnd::Driver:
      return OpenGivenLine(error);
    case LineBackEnd::SerialDevice:
      return OpenSerialDevice(portNumber, error);
  }
  return nullptr;
}

}  // namespace pollwright
