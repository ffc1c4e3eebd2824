// Raw mode for the caller's terminal line and its settings put back.
#include "serial/terminal_modes.h"

namespace pollwright {

namespace {

// Raw 8-bit mode on `settings`: no echo, no line editing, no signals from typed keys, no CR/LF
// translation on input or output, no flow control, eight data bits without parity, reads that
// answer as soon as one byte is there. The speed is left as it is.
void MakeRaw(termios& settings) {
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                             ICRNL | IXON | IXOFF | IXANY);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  settings.c_cflag |= CS8 | CREAD;
  // One byte satisfies a read; with the descriptor non-blocking an empty queue answers EAGAIN
  // rather than a zero-length read that would look like the end of the line.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

}  // namespace

bool TerminalModes::Enter(int fd, bool ignoreModemLines) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  saved_ = settings;
  MakeRaw(settings);
  if (ignoreModemLines) settings.c_cflag |= CLOCAL;
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return false;
  fd_ = fd;
  return true;
}

void TerminalModes::Restore(bool clearHangUpOnClose) {
  if (fd_ < 0) return;
  termios settings = saved_;
  if (clearHangUpOnClose) {
    termios now{};
    if (tcgetattr(fd_, &now) == 0) {
      now.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
      tcsetattr(fd_, TCSANOW, &now);
    }
    settings.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  }
  // At once, not after the output drains: a caller who stopped reading must not hold the door.
  tcsetattr(fd_, TCSANOW, &settings);
  fd_ = -1;
}

}  // namespace pollwright
