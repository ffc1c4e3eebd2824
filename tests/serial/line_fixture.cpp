// The test lines: each kind of back end on a real pseudo-terminal, socket or pipe pair.
#include "serial/line_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include "serial/descriptor_line_port.h"
#include "serial/tty_device_port.h"
#include "support/wait_until.h"

namespace pollwright::testing {

namespace {

// Gives the other side up to 50 ms to produce input and ignores the outcome; callers look at the
// state again themselves. poll skips a negative descriptor, so with -1, as after CloseFar, this is
// a plain 50 ms pause and not a busy loop.
void PumpFd(int fd) {
  pollfd p{fd, POLLIN, 0};
  poll(&p, 1, 50);
}

// Turns a back end's null result into an exception that carries its error text, so a TestLine
// never exists without a port and Port() can dereference without a check.
std::unique_ptr<BufferedLinePort> Require(std::unique_ptr<BufferedLinePort> port,
                                          const std::string& error) {
  if (!port) throw std::runtime_error("line did not open: " + error);
  return port;
}

}  // namespace

const char* KindName(LineKind kind) {
  switch (kind) {
    case LineKind::TtyDeviceOnPty:
      return "TtyDeviceOnPty";
    case LineKind::DescriptorOnPty:
      return "DescriptorOnPty";
    case LineKind::DescriptorOnSocket:
      return "DescriptorOnSocket";
    case LineKind::CallersSocket:
      return "CallersSocket";
    case LineKind::DescriptorOnPipes:
      return "DescriptorOnPipes";
  }
  return "?";
}

termios CookedSettings() {
  termios settings{};
  settings.c_iflag = ICRNL | IXON | IXOFF | BRKINT;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_cflag = CS8 | CREAD | HUPCL;
  settings.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  settings.c_cc[VINTR] = 3;
  settings.c_cc[VQUIT] = 28;
  settings.c_cc[VERASE] = 127;
  settings.c_cc[VEOF] = 4;
  settings.c_cc[VSTART] = 17;
  settings.c_cc[VSTOP] = 19;
  settings.c_cc[VSUSP] = 26;
  settings.c_cc[VMIN] = 1;
  // In the zeroed structure the speed reads as B0, which asks a terminal to hang up, so both
  // speeds have to be set.
  cfsetispeed(&settings, B9600);
  cfsetospeed(&settings, B9600);
  return settings;
}

std::string AllByteValues() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TestLine::TestLine(LineKind kind) {
  std::string error;
  const termios cooked = CookedSettings();
  switch (kind) {
    case LineKind::TtyDeviceOnPty:
      pty_ = std::make_unique<PseudoTerminal>();
      // The settings belong to the terminal, not to one descriptor, so what is set through the
      // held slave is what the back end finds when it opens the path. This must come before Open.
      tcsetattr(pty_->HoldSlave(), TCSANOW, &cooked);
      port_ = Require(TtyDevicePort::Open(pty_->SlavePath(), error), error);
      farRead_ = farWrite_ = pty_->Master();
      return;
    case LineKind::DescriptorOnPty: {
      pty_ = std::make_unique<PseudoTerminal>();
      // A duplicate gives the port a descriptor number of its own: the destructor can close it
      // through owned_ without touching the slave that pty_ holds.
      const int slave = dup(pty_->HoldSlave());
      owned_.push_back(slave);
      tcsetattr(slave, TCSANOW, &cooked);
      port_ = Require(DescriptorLinePort::Open({slave, slave}, error), error);
      farRead_ = farWrite_ = pty_->Master();
      return;
    }
    case LineKind::DescriptorOnSocket:
    case LineKind::CallersSocket: {
      std::array<int, 2> ends{};
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        throw std::runtime_error("socketpair failed");
      }
      owned_ = {ends[0], ends[1]};
      // The owner is the only difference between the two socket kinds.
      const LineOwner owner = kind == LineKind::CallersSocket ? LineOwner::Caller : LineOwner::Bbs;
      port_ = Require(DescriptorLinePort::Open({ends[0], ends[0]}, error, owner), error);
      farRead_ = farWrite_ = ends[1];
      return;
    }
    case LineKind::DescriptorOnPipes: {
      std::array<int, 2> toDoor{};
      std::array<int, 2> toCaller{};
      if (pipe2(toDoor.data(), O_CLOEXEC) != 0 || pipe2(toCaller.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
      }
      owned_ = {toDoor[0], toDoor[1], toCaller[0], toCaller[1]};
      port_ = Require(DescriptorLinePort::Open({toDoor[0], toCaller[1]}, error), error);
      farRead_ = toCaller[0];
      farWrite_ = toDoor[1];
      return;
    }
  }
}

TestLine::~TestLine() {
  // The port goes first, while its descriptors and the terminal are still open for whatever its
  // destructor does with them.
  port_.reset();
  for (const int fd : owned_) {
    // CloseFar leaves -1 in the entries it closed; closing the old number again could hit an
    // unrelated descriptor that has since taken it.
    if (fd >= 0) close(fd);
  }
  pty_.reset();
}

int TestLine::TerminalFd() const { return pty_ ? pty_->HoldSlave() : -1; }

void TestLine::FarWrite(std::string_view bytes) { WriteToFd(farWrite_, bytes); }

std::string TestLine::FarRead(std::size_t count) { return ReadFromFd(farRead_, count); }

std::string TestLine::FarReadNow() {
  return ReadFromFd(farRead_, 1 << 20, std::chrono::milliseconds(0));
}

std::string TestLine::FarReadSome() {
  PumpFd(farRead_);
  return FarReadNow();
}

void TestLine::CloseFar() {
  // For these kinds the far end is the master, which is not in owned_, so the loop below would not
  // find it.
  if (pty_) {
    pty_->CloseMaster();
    farRead_ = farWrite_ = -1;
    return;
  }
  // Walking owned_ closes a socket once even though farRead_ and farWrite_ are the same number;
  // with pipes two entries match.
  for (int& fd : owned_) {
    if (fd == farRead_ || fd == farWrite_) {
      close(fd);
      fd = -1;
    }
  }
  farRead_ = farWrite_ = -1;
}

std::string TestLine::PortRead(std::size_t count) {
  std::string got;
  WaitUntil([&] { return got.size() >= count; },
            [&] {
              if (!port_->DataWaiting()) {
                PumpFd(port_->Descriptor());
                return;
              }
              // As the kit does: the carrier is looked at between the bytes it reads.
              while (got.size() < count && port_->DataWaiting()) {
                got.push_back(static_cast<char>(port_->ReadByte()));
                port_->CarrierLost();
              }
            });
  return got;
}

// Only polls and never calls DataWaiting, so the bytes stay with the system; the purge test
// depends on that. A hang-up without input does not count, as POLLIN must be set.
bool TestLine::WaitPortReadable() {
  pollfd p{port_->Descriptor(), POLLIN, 0};
  return WaitUntil([&] { return poll(&p, 1, 0) > 0 && (p.revents & POLLIN); },
                   [&] { PumpFd(port_->Descriptor()); });
}

bool TestLine::WaitCarrierLost() {
  return WaitUntil([&] { return port_->CarrierLost(); }, [&] { PumpFd(port_->Descriptor()); });
}

std::string ReadFromFd(int fd, std::size_t count, std::chrono::milliseconds limit) {
  std::string got;
  bool ended = false;
  const auto readSome = [&] {
    std::array<char, 65536> buffer;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    // Never asks for more than is still missing, so later bytes stay queued for the next call:
    // with count 70000 and 65536 bytes in, it asks for at most 4464.
    const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), count - got.size()));
    if (n <= 0) {
      // Zero is end of file. Errors other than an interrupted call end the reading too, such as
      // the EIO a Linux pseudo-terminal master gives once no slave is open.
      ended = n == 0 || errno != EINTR;
      return false;
    }
    got.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
  };
  const auto done = [&] { return got.size() >= count || ended; };
  // A zero limit takes what is there and stops at the first poll that finds nothing, without
  // entering WaitUntil.
  if (limit.count() == 0) {
    while (!done() && readSome()) {
    }
    return got;
  }
  WaitUntil(
      done,
      [&] {
        if (!readSome()) PumpFd(fd);
      },
      limit);
  return got;
}

void WriteToFd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    // A full or interrupted line is no failure: wait up to 100 ms for room and try the same bytes
    // again. A partial write drops only the part that went out, so nothing is sent twice.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n < 0) throw std::runtime_error("write on the caller's side failed");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace pollwright::testing
