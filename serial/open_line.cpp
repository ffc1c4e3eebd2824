// Opening the chosen line, with the messages a sysop sees when it fails.
#include "serial/open_line.h"

#include "serial/descriptor_line_port.h"
#include "serial/line_port.h"
#include "serial/tcp_connection.h"
#include "serial/telnet/telnet_stream.h"
#include "serial/tty_device_port.h"
#include "serial/utf8_line_stages.h"

namespace pollwright {

namespace {

// A telnet line is the caller's own connection (a telnet client's, handed over by a listener);
// anything else on handed-over descriptors belongs to the BBS.
LineOwner HandedOverOwner(const LineChoice& choice) {
  return choice.telnet ? LineOwner::Caller : LineOwner::Bbs;
}

std::unique_ptr<BufferedLinePort> OpenConnection(const LineChoice& choice, std::string& error) {
  std::string reason;
  const int fd = ConnectTcp(choice.host, choice.tcpPort, kConnectLimit, reason);
  // ConnectTcp has closed every socket it failed on, so there is no descriptor to release here.
  if (fd < 0) {
    error = "Cannot connect to the BBS (" + choice.origin + "): " + reason;
    return nullptr;
  }
  // One socket serves both directions, so the same descriptor is given for reading and for
  // writing.
  auto port = DescriptorLinePort::Open({fd, fd}, reason, LineOwner::Door);
  if (!port) error = "Cannot use the caller's line " + choice.origin + ": " + reason;
  return port;
}

std::unique_ptr<BufferedLinePort> OpenGivenLine(const LineChoice& choice, std::string& error) {
  if (choice.source == LineSource::Connect) return OpenConnection(choice, error);
  // A serial device or an empty choice cannot stand in for the driver's line; the caller gets an
  // error, not a silent local session.
  if (choice.source != LineSource::Descriptors) {
    error = "No caller's line was given";
    return nullptr;
  }
  std::string reason;
  auto port = DescriptorLinePort::Open(choice.descriptors, reason, HandedOverOwner(choice));
  if (!port) error = "Cannot use the caller's line " + choice.origin + ": " + reason;
  return port;
}

std::unique_ptr<BufferedLinePort> OpenSerialDevice(const LineChoice& choice, int portNumber,
                                                   std::string& error) {
  // Port 2 gives COM2, which also ends the variable name in the message below: POLLWRIGHT_COM2,
  // the one ComDevicePath reads.
  const std::string name = "COM" + std::to_string(portNumber);
  if (choice.source != LineSource::SerialDevice) {
    error = "Serial port " + name + " has no device: name it with --com " +
            std::to_string(portNumber) + "=DEVICE or POLLWRIGHT_" + name;
    return nullptr;
  }
  std::string reason;
  auto port = TtyDevicePort::Open(choice.device, reason);
  if (!port)
    error = "Cannot open serial port " + name + " as set by " + choice.origin + ": " + reason;
  return port;
}

std::unique_ptr<BufferedLinePort> OpenRemoteLine(const LineChoice& choice, int portNumber,
                                                 LineBackEnd backEnd, std::string& error) {
  switch (backEnd) {
    // OpenLine answers this case itself before it calls here; a null from this branch would carry
    // no message in `error`.
    case LineBackEnd::None:
      return nullptr;
    case LineBackEnd::Driver:
      return OpenGivenLine(choice, error);
    case LineBackEnd::SerialDevice:
      return OpenSerialDevice(choice, portNumber, error);
  }
  return nullptr;
}

// The telnet stream of a line that speaks telnet; the reason when the library is not to be had.
std::unique_ptr<TelnetStream> OpenTelnet(const LineChoice& choice, std::string& error) {
  std::string reason;
  auto telnet = TelnetStream::Open(reason);
  if (!telnet) error = "Cannot speak telnet on the caller's line " + choice.origin + ": " + reason;
  return telnet;
}

}  // namespace

int LineDriverProbe(const LineChoice& choice) {
  // Judged from the choice alone: nothing is opened, so a present driver does not promise that
  // OpenLine will succeed.
  const bool carried =
      choice.source == LineSource::Descriptors || choice.source == LineSource::Connect;
  return carried ? kDriverPresent : 0;
}

std::unique_ptr<LinePort> OpenLine(const LineChoice& choice, int portNumber, LineBackEnd backEnd,
                                   std::string& error) {
  if (portNumber == 0 || backEnd == LineBackEnd::None) return std::make_unique<ClosedPort>();
  // The telnet stream first: a line that cannot speak telnet is left as it was given.
  std::unique_ptr<TelnetStream> telnet;
  if (choice.telnet && !(telnet = OpenTelnet(choice, error))) return nullptr;
  auto port = OpenRemoteLine(choice, portNumber, backEnd, error);
  if (!port) return port;
  if (telnet) port->UseFraming(std::move(telnet));
  return WithCallerCharset(std::move(port), choice.charset);
}

}  // namespace pollwright
