// The BBS's descriptor as the line: the value of POLLWRIGHT_LINE_FD, a terminal in raw mode
// and everything put back at Close with the descriptor left open, and descriptors that cannot
// carry a line.
#include "serial/descriptor_line_port.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "serial/line_fixture.h"
#include "serial/terminal_expect.h"
#include "support/pseudo_terminal.h"

namespace pollwright::testing {
namespace {

// An empty `expected` means the text must be refused as a whole.
struct ParseCase {
  const char* text;
  std::optional<LineDescriptors> expected;
};

class LineDescriptorText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LineDescriptorText, Parses) {
  EXPECT_EQ(ParseLineDescriptors(GetParam().text), GetParam().expected);
}

// "0" and "stdio" both mean reading on 0 and writing on 1, while another number serves both ways.
// The match is strict: no sign, leading space, trailing letter or upper case, and 99999999999 is
// refused because it does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Table, LineDescriptorText,
    ::testing::Values(ParseCase{"0", LineDescriptors{0, 1}},
                      ParseCase{"stdio", LineDescriptors{0, 1}},
                      ParseCase{"3", LineDescriptors{3, 3}},
                      ParseCase{"17", LineDescriptors{17, 17}}, ParseCase{"", std::nullopt},
                      ParseCase{"abc", std::nullopt}, ParseCase{"-1", std::nullopt},
                      ParseCase{"3x", std::nullopt}, ParseCase{" 3", std::nullopt},
                      ParseCase{"STDIO", std::nullopt}, ParseCase{"99999999999", std::nullopt}));

TEST(DescriptorLine, TerminalIsRawWhileOpenAndPutBackAtCloseStillOpen) {
  PseudoTerminal pty;
  // A descriptor as the BBS passes it: inherited (no close-on-exec), blocking, cooked.
  const int fd = dup(pty.HoldSlave());
  // Besides a failed dup (-1), this rules out 0 to 2, the numbers of the standard streams.
  ASSERT_GE(fd, 3);
  const termios cooked = CookedSettings();
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &cooked), 0);
  // The settings are read back, not taken from `cooked`, because tcsetattr reports success even
  // when only some of the changes were made.
  const termios found = SettingsOf(fd);
  // Status flags belong to the open file and are shared by its duplicates; close-on-exec belongs
  // to the single descriptor. Close has to restore both kinds, so both are recorded.
  const int statusFlags = fcntl(fd, F_GETFL);
  const int descriptorFlags = fcntl(fd, F_GETFD);
  ASSERT_EQ(statusFlags & O_NONBLOCK, 0);
  ASSERT_EQ(descriptorFlags & FD_CLOEXEC, 0);

  std::string error;
  auto port = DescriptorLinePort::Open({fd, fd}, error);
  ASSERT_NE(port, nullptr) << error;
  ExpectRaw(SettingsOf(fd));
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the sysop's shell must not inherit the line";

  port->Close();
  ExpectSameSettings(SettingsOf(fd), found);
  EXPECT_EQ(fcntl(fd, F_GETFL), statusFlags);
  EXPECT_EQ(fcntl(fd, F_GETFD), descriptorFlags);
  // The BBS still has its line, with its own settings in force (LF leaves as CR LF again).
  WriteToFd(fd, "back\n");
  EXPECT_EQ(ReadFromFd(pty.Master(), 6), "back\r\n");
  close(fd);
}

TEST(DescriptorLine, TwoDescriptorsOfOneTerminalArePutBackAsFound) {
  // Standard input and output as a BBS often passes them: one terminal, one open file.
  PseudoTerminal pty;
  // Both duplicates reach the same terminal and the same status flags. Settings saved from `out`
  // after `in` had been made raw would already be raw, and putting those back would lose the
  // cooked ones; the checks after Close would show it.
  const int in = dup(pty.HoldSlave());
  const int out = dup(pty.HoldSlave());
  const termios cooked = CookedSettings();
  ASSERT_EQ(tcsetattr(in, TCSANOW, &cooked), 0);
  const termios found = SettingsOf(in);
  const int statusFlags = fcntl(in, F_GETFL);

  std::string error;
  auto port = DescriptorLinePort::Open({in, out}, error);
  ASSERT_NE(port, nullptr) << error;
  ExpectRaw(SettingsOf(out));
  port->SendText("\n");
  port->Flush();
  // One byte is enough: with output translation still on, the first to arrive would be CR.
  EXPECT_EQ(ReadFromFd(pty.Master(), 1), "\n") << "no CR added on output";
  port->Close();
  ExpectSameSettings(SettingsOf(in), found);
  EXPECT_EQ(fcntl(in, F_GETFL), statusFlags);
  EXPECT_EQ(fcntl(out, F_GETFL), statusFlags);
  close(in);
  close(out);
}

TEST(DescriptorLine, ReadingAndWritingOnTwoTerminalsPutBothInRawModeAndBack) {
  // Each terminal has settings of its own, so making only the reading side raw would leave LF
  // translation on where the door writes.
  PseudoTerminal reading;
  PseudoTerminal writing;
  const int in = dup(reading.HoldSlave());
  const int out = dup(writing.HoldSlave());
  const termios cooked = CookedSettings();
  ASSERT_EQ(tcsetattr(in, TCSANOW, &cooked), 0);
  ASSERT_EQ(tcsetattr(out, TCSANOW, &cooked), 0);
  const termios foundIn = SettingsOf(in);
  const termios foundOut = SettingsOf(out);

  std::string error;
  auto port = DescriptorLinePort::Open({in, out}, error);
  ASSERT_NE(port, nullptr) << error;
  ExpectRaw(SettingsOf(in));
  ExpectRaw(SettingsOf(out));
  port->SendText("\n");
  port->Flush();
  EXPECT_EQ(ReadFromFd(writing.Master(), 1), "\n") << "no CR added on the writing terminal";
  port->Close();
  ExpectSameSettings(SettingsOf(in), foundIn);
  ExpectSameSettings(SettingsOf(out), foundOut);
  close(in);
  close(out);
}

// A BBS that hands over its socket already non-blocking and closed on exec gets it back so.
TEST(DescriptorLine, FlagsTheLineWasFoundWithStayAtClose) {
  std::array<int, 2> ends{};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()), 0);
  // O_NONBLOCK is already in these flags, so Close must put back what was found, not just clear
  // the bit.
  const int statusFlags = fcntl(ends[0], F_GETFL);
  std::string error;
  auto port = DescriptorLinePort::Open({ends[0], ends[0]}, error);
  ASSERT_NE(port, nullptr) << error;
  EXPECT_FALSE(port->DataWaiting()) << "an empty line does not block";
  WriteToFd(ends[1], "x");
  // DataWaiting has just answered no, so the port is told that input may have come before it is
  // asked again.
  port->InputMayHaveArrived();
  EXPECT_TRUE(port->DataWaiting());
  port->Close();
  EXPECT_EQ(fcntl(ends[0], F_GETFL), statusFlags);
  EXPECT_NE(fcntl(ends[0], F_GETFD) & FD_CLOEXEC, 0);
  close(ends[0]);
  close(ends[1]);
}

TEST(DescriptorLine, SocketIsLeftOpenAndBlockingAgainAtClose) {
  std::array<int, 2> ends{};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
  std::string error;
  auto port = DescriptorLinePort::Open({ends[0], ends[0]}, error);
  ASSERT_NE(port, nullptr) << error;
  // No Flush follows on purpose: the four bytes must leave through Close itself.
  port->SendText("door");
  port->Close();
  EXPECT_EQ(fcntl(ends[0], F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(fcntl(ends[0], F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(ReadFromFd(ends[1], 4), "door") << "what was queued leaves at Close";
  // Writing through the test's own number shows that Close ended the port's use of the socket
  // without closing it.
  WriteToFd(ends[0], "bbs");
  EXPECT_EQ(ReadFromFd(ends[1], 3), "bbs");
  close(ends[0]);
  close(ends[1]);
}

// The BBS's relay socket after the sysop hangs up: the door lets go of it, and the BBS and
// the caller go on talking over it; the door's own connection is shut down and closed.
TEST(DescriptorLine, AHangUpLeavesTheBbsSocketWorkingAndEndsTheDoorsOwn) {
  for (const LineOwner owner : {LineOwner::Bbs, LineOwner::Door}) {
    std::array<int, 2> ends{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    std::string error;
    auto port = DescriptorLinePort::Open({ends[0], ends[0]}, error, owner);
    ASSERT_NE(port, nullptr) << error;
    // DTR off is the hang-up. Raising it again and closing must not undo the hang-up for the
    // door's socket, nor end the BBS's.
    port->SetDtr(false);
    port->SetDtr(true);
    port->Close();
    if (owner == LineOwner::Bbs) {
      // Traffic is tried both ways because a shutdown acts on the connection itself and would
      // outlast Close, even with the descriptor still open.
      WriteToFd(ends[0], "menu");
      EXPECT_EQ(ReadFromFd(ends[1], 4), "menu");
      WriteToFd(ends[1], "q");
      EXPECT_EQ(ReadFromFd(ends[0], 1), "q");
      close(ends[0]);
    } else {
      // ReadFromFd stops early at end of file, so an empty result to a request for one byte means
      // the connection has ended.
      EXPECT_EQ(ReadFromFd(ends[1], 1), "") << "the caller's side sees the end";
      // fcntl fails on a number that is no longer open. This branch therefore does not close
      // ends[0], unlike the one above.
      EXPECT_EQ(fcntl(ends[0], F_GETFD), -1) << "the door closed its own connection";
    }
    close(ends[1]);
  }
}

// A pipe gives one descriptor for each refusal: pipe_[0] can only be read and pipe_[1] only
// written.
class DescriptorLineRefused : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(pipe_.data()), 0); }
  void TearDown() override {
    for (const int fd : pipe_) close(fd);
  }
  std::array<int, 2> pipe_{};
};

TEST_F(DescriptorLineRefused, ADescriptorThatIsNotOpen) {
  // Duplicating and closing yields a number that was valid a moment ago and now belongs to no open
  // file.
  const int closed = dup(pipe_[0]);
  close(closed);
  std::string error;
  EXPECT_EQ(DescriptorLinePort::Open({closed, closed}, error), nullptr);
  EXPECT_EQ(error,
            "descriptor " + std::to_string(closed) + " is not open: " + std::strerror(EBADF));
}

TEST_F(DescriptorLineRefused, ADescriptorOpenOneWayOnly) {
  std::string error;
  EXPECT_EQ(DescriptorLinePort::Open({pipe_[0], pipe_[0]}, error), nullptr);
  EXPECT_EQ(error, "descriptor " + std::to_string(pipe_[0]) + " is not open for writing");
  // The same string is reused, so a second refusal must replace the earlier message, not add to
  // it.
  EXPECT_EQ(DescriptorLinePort::Open({pipe_[1], pipe_[1]}, error), nullptr);
  EXPECT_EQ(error, "descriptor " + std::to_string(pipe_[1]) + " is not open for reading");
  // The read end passes the check for reading and fails the one for writing, so no flag may be
  // changed before both directions have been checked.
  EXPECT_EQ(fcntl(pipe_[0], F_GETFL) & O_NONBLOCK, 0) << "a refused descriptor is left alone";
}

}  // namespace
}  // namespace pollwright::testing
