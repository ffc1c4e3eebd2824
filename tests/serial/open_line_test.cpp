// Opening the chosen line: the driver probe, the closed port of a local session, a connection
// and a serial device, and the messages naming what chose the line when it cannot be had.
#include "serial/open_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "serial/line_fixture.h"
#include "serial/line_port.h"
#include "support/pseudo_terminal.h"

namespace pollwright::testing {
namespace {

// Builds a choice as if the BBS had handed over descriptors; read and write may be the same
// number, as for a socket. The origin is the text that error messages repeat.
LineChoice Descriptors(int read, int write, std::string origin) {
  LineChoice choice;
  choice.source = LineSource::Descriptors;
  choice.descriptors = {read, write};
  choice.origin = std::move(origin);
  return choice;
}

LineChoice Serial(std::string device, std::string origin) {
  LineChoice choice;
  choice.source = LineSource::SerialDevice;
  choice.device = std::move(device);
  choice.origin = std::move(origin);
  return choice;
}

TEST(LineDriverProbe, AnswersForAConnectionOnly) {
  LineChoice connect;
  connect.source = LineSource::Connect;
  EXPECT_EQ(LineDriverProbe(Descriptors(0, 1, "stdio")), 0x1954);
  EXPECT_EQ(LineDriverProbe(connect), 0x1954);
  EXPECT_EQ(LineDriverProbe(Serial("/dev/ttyS0", "--com 1=/dev/ttyS0")), 0);
  // A default choice names no connection, so it gets the same 0 as a serial device.
  EXPECT_EQ(LineDriverProbe(LineChoice{}), 0);
}

// Port 0 wins over everything else: the choice here names usable descriptors and each back end is
// tried, yet the result must be a ClosedPort with no error text.
TEST(OpenLine, PortZeroIsTheClosedPortOfALocalSession) {
  for (const LineBackEnd backEnd :
       {LineBackEnd::None, LineBackEnd::Driver, LineBackEnd::SerialDevice}) {
    std::string error;
    auto port = OpenLine(Descriptors(0, 1, "stdio"), 0, backEnd, error);
    ASSERT_NE(port, nullptr);
    // The cast tells the closed port from a working one opened on descriptors 0 and 1, which would
    // also be non-null.
    EXPECT_NE(dynamic_cast<ClosedPort*>(port.get()), nullptr);
    EXPECT_EQ(error, "");
  }
}

TEST(OpenLine, TheBbsDescriptorCarriesTheLine) {
  std::array<int, 2> ends{};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
  std::string error;
  auto port = OpenLine(Descriptors(ends[0], ends[0], "--line-fd"), 3, LineBackEnd::Driver, error);
  ASSERT_NE(port, nullptr) << error;
  // The port works on the very descriptor it was given, not on a duplicate; port number 3 plays no
  // part in which one is used.
  EXPECT_EQ(port->Descriptor(), ends[0]);
  port->SendText("hello");
  // SendText may keep a short text in the output buffer, so without Flush the read below could
  // wait in vain.
  port->Flush();
  EXPECT_EQ(ReadFromFd(ends[1], 5), "hello");
  port->Close();
  close(ends[0]);
  close(ends[1]);
}

TEST(OpenLine, ANamedSerialDevice) {
  // Declared before the port, so it is destroyed after it and the terminal outlives its user.
  PseudoTerminal pty;
  std::string error;
  auto port =
      OpenLine(Serial(pty.SlavePath(), "POLLWRIGHT_COM7"), 7, LineBackEnd::SerialDevice, error);
  ASSERT_NE(port, nullptr) << error;
  // A terminal in line-editing mode holds back a byte that has no line end, so this lone byte
  // becomes readable only if the slave is not in that mode.
  WriteToFd(pty.Master(), "k");
  pollfd p{port->Descriptor(), POLLIN, 0};
  // Waits up to 10 seconds for the byte to cross the terminal, so that DataWaiting is not asked
  // too early.
  ASSERT_GT(poll(&p, 1, 10000), 0);
  ASSERT_TRUE(port->DataWaiting());
  EXPECT_EQ(port->ReadByte(), 'k');
}

struct FailureCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  int port;
  LineBackEnd backEnd;
  LineChoice choice;
  std::string expected;
};

class OpenLineFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OpenLineFailure, SaysWhatAndWhyNamingWhatChoseTheLine) {
  const FailureCase& c = GetParam();
  std::string error;
  // A failed open must give both a null port and the whole message, compared word for word.
  EXPECT_EQ(OpenLine(c.choice, c.port, c.backEnd, error), nullptr);
  EXPECT_EQ(error, c.expected);
}

// The reason comes from the C library, so the table holds whatever its wording for the error is.
const std::string kNoEntry = std::strerror(ENOENT);
const std::string kBadDescriptor = std::strerror(EBADF);

// Two rows share an empty LineChoice and differ in the back end: SerialDevice gives advice built
// from the port number, Driver the plain message. The descriptor rows rely on numbers far above
// those a test process normally has open.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenLineFailure,
    ::testing::Values(
        FailureCase{"MissingDevice", 2, LineBackEnd::SerialDevice,
                    Serial("/nonexistent/line", "POLLWRIGHT_COM2=/nonexistent/line"),
                    "Cannot open serial port COM2 as set by POLLWRIGHT_COM2=/nonexistent/line: " +
                        kNoEntry},
        FailureCase{
            "MissingDeviceByOption", 3, LineBackEnd::SerialDevice,
            Serial("/nonexistent/line", "--com 3=/nonexistent/line"),
            "Cannot open serial port COM3 as set by --com 3=/nonexistent/line: " + kNoEntry},
        FailureCase{"PortWithoutDevice", 5, LineBackEnd::SerialDevice, LineChoice{},
                    "Serial port COM5 has no device: name it with --com 5=DEVICE or "
                    "POLLWRIGHT_COM5"},
        FailureCase{"DescriptorNotOpen", 1, LineBackEnd::Driver,
                    Descriptors(987654, 987654, "POLLWRIGHT_LINE_FD=987654"),
                    "Cannot use the caller's line POLLWRIGHT_LINE_FD=987654: descriptor 987654 "
                    "is not open: " +
                        kBadDescriptor},
        FailureCase{"Door32HandleNotOpen", 1, LineBackEnd::Driver,
                    Descriptors(987653, 987653, "DOOR32.SYS line 2 (987653)"),
                    "Cannot use the caller's line DOOR32.SYS line 2 (987653): descriptor "
                    "987653 is not open: " +
                        kBadDescriptor},
        FailureCase{"NoLineChosen", 1, LineBackEnd::Driver, LineChoice{},
                    "No caller's line was given"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pollwright::testing
