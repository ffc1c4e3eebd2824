// A pseudo-terminal driven as a serial device: raw mode at the BBS's speed while the door has
// it, the settings handed back at Close with HUPCL cleared, and the device closed.
#include "serial/tty_device_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "serial/line_fixture.h"
#include "serial/terminal_expect.h"
#include "support/pseudo_terminal.h"

namespace pollwright::testing {
namespace {

class TtyDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    found_ = CookedSettings();
    ASSERT_EQ(tcsetattr(pty_.HoldSlave(), TCSANOW, &found_), 0);
    // Read back because tcsetattr reports success even when it could make only some of the
    // changes; found_ must be what the terminal really holds.
    found_ = SettingsOf(pty_.HoldSlave());
    // With HUPCL already off, the later checks that Close clears it would prove nothing.
    ASSERT_NE(found_.c_cflag & HUPCL, 0u);
  }
  PseudoTerminal pty_;
  termios found_{};
};

TEST_F(TtyDevice, RawWhileOpenAndHandedBackWithoutHangUpOnClose) {
  std::string error;
  auto port = TtyDevicePort::Open(pty_.SlavePath(), error);
  ASSERT_NE(port, nullptr) << error;
  const termios open = SettingsOf(pty_.HoldSlave());
  ExpectRaw(open);
  EXPECT_NE(open.c_cflag & CLOCAL, 0u);
  // Kept now because Descriptor() gives -1 after Close, and the number is needed to show that it
  // was closed.
  const int fd = port->Descriptor();
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the sysop's shell must not inherit the line";
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);

  port->Close();
  termios expected = found_;
  // HUPCL drops the modem lines at the last close, which would hang up on the caller. It is the
  // one setting that may differ from those found.
  expected.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  ExpectSameSettings(SettingsOf(pty_.HoldSlave()), expected);
  errno = 0;
  // This holds only while nothing has opened a descriptor since Close, as the system hands out the
  // lowest free number again.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the door's own descriptor of the device is closed";
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(port->Descriptor(), -1);
}

TEST_F(TtyDevice, DestroyingAnOpenPortHandsTheDeviceBackToo) {
  std::string error;
  auto port = TtyDevicePort::Open(pty_.SlavePath(), error);
  ASSERT_NE(port, nullptr) << error;
  // Close is not called, so the destructor alone must restore the settings.
  port.reset();
  termios expected = found_;
  expected.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  ExpectSameSettings(SettingsOf(pty_.HoldSlave()), expected);
}

TEST_F(TtyDevice, OutputQueuedAtCloseStillReachesTheCaller) {
  std::string error;
  auto port = TtyDevicePort::Open(pty_.SlavePath(), error);
  ASSERT_NE(port, nullptr) << error;
  // No Flush follows, so Close itself has to send these 4 bytes.
  port->SendText("\x1b[0m");
  port->Close();
  EXPECT_EQ(ReadFromFd(pty_.Master(), 4), "\x1b[0m");
}

struct OpenFailure {
  const char* name;
  std::string path;
  std::string reason;
};

class TtyDeviceOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(TtyDeviceOpenFailure, GivesTheSystemsReason) {
  std::string error;
  EXPECT_EQ(TtyDevicePort::Open(GetParam().path, error), nullptr);
  EXPECT_EQ(error, GetParam().reason);
}

// strerror may reuse its buffer, so each text is copied into the std::string `reason` at once.
// /dev/null opens but is no terminal, while / already fails to open for writing.
INSTANTIATE_TEST_SUITE_P(
    Table, TtyDeviceOpenFailure,
    ::testing::Values(OpenFailure{"Missing", "/nonexistent/ttyS9", std::strerror(ENOENT)},
                      OpenFailure{"NotATerminal", "/dev/null", std::strerror(ENOTTY)},
                      OpenFailure{"Directory", "/", std::strerror(EISDIR)}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pollwright::testing
