// A serial device as the caller's line: termios and the modem-control lines.
#include "serial/tty_device_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pollwright {

namespace {
// Raises or lowers modem-control lines; devices without them refuse, which is no error here.
void SetModemLines(int fd, int lines, bool on) { ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &lines); }
}  // namespace

std::unique_ptr<TtyDevicePort> TtyDevicePort::Open(const std::string& path, std::string& error) {
  // Non-blocking, so the open does not wait for a carrier and no read or write ever hangs.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  int found = 0;
  const bool reported = ioctl(fd, TIOCMGET, &found) == 0;
  std::unique_ptr<TtyDevicePort> port(new TtyDevicePort(fd, reported, found));
  // CLOCAL: the door watches the carrier itself, so a carrier drop does not hang up the
  // device under it and the settings can still be put back.
  if (!port->terminal_.Enter(fd, true)) {
    error = std::strerror(errno);
    port->MarkClosed();
    close(fd);
    return nullptr;
  }
  SetModemLines(fd, TIOCM_DTR | TIOCM_RTS, true);
  return port;
}

TtyDevicePort::TtyDevicePort(int fd, bool modemLinesReported, int foundModemLines)
    : BufferedLinePort(fd, fd),
      modemLinesReported_(modemLinesReported),
      foundModemLines_(foundModemLines) {}

TtyDevicePort::~TtyDevicePort() { Close(); }

bool TtyDevicePort::CarrierSignalOff() {
  if (!modemLinesReported_) return false;
  int lines = 0;
  if (ioctl(ReadFd(), TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_CD) == 0;
}

void TtyDevicePort::SetDtr(bool on) {
  if (!IsOpen()) return;
  // What was sent before the hang-up still reaches the caller.
  if (!on) Flush();
  SetModemLines(ReadFd(), TIOCM_DTR, on);
}

void TtyDevicePort::Close() {
  if (!IsOpen()) return;
  Flush();
  terminal_.Restore(true);
  // RTS as found at open; DTR stays as the last DTR change left it, so the caller stays on.
  if (modemLinesReported_) SetModemLines(ReadFd(), TIOCM_RTS, (foundModemLines_ & TIOCM_RTS) != 0);
  MarkClosed();
  close(ReadFd());
}

}  // namespace pollwright
