// Opening the chosen line, with the messages a sysop sees when it fails.
#include "serial/open_line.h"

#include "serial/line_port.h"
#include "serial/descriptor_line_port.h"
#include "serial/tty_device_port.h"
#include "serial/utf8_line_stages.h"

namespace pollwright {

namespace {

std::unique_ptr<LinePort> OpenGivenLine(const LineChoice& choice, std::string& error) {
  if (choice.source == LineSource::Connect) {
    error = "Cannot use the caller's line " + choice.origin +
            ": connecting to the BBS is not available in this build";
    return nullptr;
  }
  if (choice.source != LineSource::Descriptors) {
    error = "No caller's line was given";
    return nullptr;
  }
  std::string reason;
  auto port = DescriptorLinePort::Open(choice.descriptors, reason);
  if (!port) error = "Cannot use the caller's line " + choice.origin + ": " + reason;
  return port;
}

std::unique_ptr<LinePort> OpenSerialDevice(const LineChoice& choice, int portNumber,
                                           std::string& error) {
  const std::string name = "COM" + std::to_string(portNumber);
  if (choice.source != LineSource::SerialDevice) {
    error = "Serial port " + name + " has no device: name it with --com " +
            std::to_string(portNumber) + "=DEVICE or POLLWRIGHT_" + name;
    return nullptr;
  }
  std::string reason;
  auto port = TtyDevicePort::Open(choice.device, reason);
  if (!port) error = "Cannot open serial port " + name + " as set by " + choice.origin + ": " + reason;
  return port;
}

std::unique_ptr<LinePort> OpenBackEnd(const LineChoice& choice, int portNumber,
                                      LineBackEnd backEnd, std::string& error) {
  switch (backEnd) {
    case LineBackEnd::None:
      return std::make_unique<ClosedPort>();
    case LineBackEnd::Driver:
      return OpenGivenLine(choice, error);
    case LineBackEnd::SerialDevice:
      return OpenSerialDevice(choice, portNumber, error);
  }
  return nullptr;
}

}  // namespace

int LineDriverProbe(const LineChoice& choice) {
  const bool carried =
      choice.source == LineSource::Descriptors || choice.source == LineSource::Connect;
  return carried ? kDriverPresent : 0;
}

std::unique_ptr<LinePort> OpenLine(const LineChoice& choice, int portNumber, LineBackEnd backEnd,
                                   std::string& error) {
  if (portNumber == 0 || backEnd == LineBackEnd::None) return std::make_unique<ClosedPort>();
  std::unique_ptr<LinePort> line = OpenBackEnd(choice, portNumber, backEnd, error);
  if (!line) return line;
  return WithCallerCharset(std::move(line), choice.charset);
}

}  // namespace pollwright
