// Pseudo-terminal pairs for the tests.
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace pollwright::testing {

// Opens a raw pseudo-terminal pair and moves bytes through its master side. The constructor keeps
// both descriptors, so the slave stays open until ReleaseSlave or the destructor, and marks them
// close-on-exec so that a program started by the test does not inherit them. A descriptor of -1
// means closed, so closing twice does nothing.
PseudoTerminal::PseudoTerminal() {
  int slave = -1;
  char name[256] = {};
  termios settings{};
  cfmakeraw(&settings);
  cfsetspeed(&settings, B38400);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master_, &slave, name, &settings, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  slavePath_ = name;
  heldSlave_ = slave;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal() {
  ReleaseSlave();
  CloseMaster();
}

int PseudoTerminal::HoldSlave() { return heldSlave_; }

void PseudoTerminal::ReleaseSlave() {
  if (heldSlave_ >= 0) close(heldSlave_);
  heldSlave_ = -1;
}

void PseudoTerminal::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        // A non-blocking master whose buffer is full ends up here: wait up to 100 ms for room,
        // then offer the bytes from `done` on again.
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      throw std::system_error(errno, std::generic_category(), "write to pseudo-terminal");
    }
    done += static_cast<std::size_t>(n);
  }
}

std::string PseudoTerminal::ReadSome(std::chrono::milliseconds timeout) {
  std::string out;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return out;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    pollfd again{master_, POLLIN, 0};
    // Reads on only while more is waiting, since a further read on a blocking master would stall
    // past the timeout.
    if (poll(&again, 1, 0) <= 0) break;
  }
  return out;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

}  // namespace pollwright::testing
