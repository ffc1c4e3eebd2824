// Choosing and opening the caller's line, with the messages a sysop sees when it fails.
#include "serial/open_line.h"

#include "serial/closed_port.h"
#include "serial/descriptor_line_port.h"
#include "serial/line_environment.h"
#include "serial/tcp_connection.h"
#include "serial/telnet/telnet_stream.h"
#include "serial/tty_device_port.h"

namespace pollwright {

namespace {

// A telnet line is the caller's own connection (a telnet client's, handed over by a listener);
// anything else on a handed-over descriptor belongs to the BBS.
LineOwner HandedOverOwner(const LineOptions& options) {
  return options.telnet ? LineOwner::Caller : LineOwner::Bbs;
}

std::unique_ptr<BufferedLinePort> OpenConnection(const LineOptions& options, std::string& error) {
  const std::string named = "--connect " + options.connectTo;
  const auto where = ParseHostPort(options.connectTo);
  if (!where) {
    error = "Cannot use " + named + ": not HOST:PORT (for example 127.0.0.1:2323)";
    return nullptr;
  }
  std::string reason;
  const int fd = ConnectTcp(*where, kConnectLimit, reason);
  if (fd < 0) {
    error = "Cannot connect to the BBS at " + options.connectTo + ": " + reason;
    return nullptr;
  }
  auto port = DescriptorLinePort::Open({fd, fd}, reason, LineOwner::Door);
  if (!port) error = "Cannot use the connection " + named + ": " + reason;
  return port;
}

std::unique_ptr<BufferedLinePort> OpenGivenLine(const LineOptions& options, std::string& error) {
  const std::string setting = LineDescriptorSetting();
  const std::string named = std::string(kLineDescriptorVariable) + "=" + setting;
  if (setting.empty() && !options.connectTo.empty()) return OpenConnection(options, error);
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
  auto port = DescriptorLinePort::Open(*line, reason, HandedOverOwner(options));
  if (!port) error = "Cannot use the caller's line " + named + ": " + reason;
  return port;
}

std::unique_ptr<BufferedLinePort> OpenSerialDevice(int portNumber, std::string& error) {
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

std::unique_ptr<BufferedLinePort> OpenRemoteLine(int portNumber, int commMode,
                                                 const LineOptions& options, std::string& error) {
  if (commMode == 0) return OpenGivenLine(options, error);
  if (commMode == 1) return OpenSerialDevice(portNumber, error);
  error = "Unknown line back end " + std::to_string(commMode);
  return nullptr;
}

}  // namespace

int LineDriverProbe(const LineOptions& options) {
  const bool given = !LineDescriptorSetting().empty() || !options.connectTo.empty();
  return given ? kDriverPresent : 0;
}

std::unique_ptr<LinePort> OpenLine(int portNumber, int commMode, const LineOptions& options,
                                   std::string& error) {
  if (portNumber == 0) return std::make_unique<ClosedPort>();
  auto port = OpenRemoteLine(portNumber, commMode, options, error);
  if (port && options.telnet) port->UseFraming(std::make_unique<TelnetStream>());
  return port;
}

}  // namespace pollwright
