// Choosing the line from the environment: the driver probe, the device of each port, the
// closed port of a local session, and the messages when the line cannot be had.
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

#include "serial/closed_port.h"
#include "serial/line_environment.h"
#include "serial/line_fixture.h"
#include "support/pseudo_terminal.h"

namespace pollwright::testing {
namespace {

// Sets (or, with nullopt, removes) an environment variable for one test, then puts it back.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

TEST(LineDriverProbe, AnswersWhileTheLineDescriptorIsSetReadAtEachCall) {
  {
    ScopedVariable unset(kLineDescriptorVariable, std::nullopt);
    EXPECT_EQ(LineDriverProbe(LineOptions{}), 0);
  }
  {
    ScopedVariable set(kLineDescriptorVariable, "stdio");
    EXPECT_EQ(LineDriverProbe(LineOptions{}), 0x1954);
  }
  ScopedVariable empty(kLineDescriptorVariable, "");
  EXPECT_EQ(LineDriverProbe(LineOptions{}), 0);
}

struct DeviceCase {
  int port;
  std::optional<std::string> setting;  // POLLWRIGHT_COM<port>
  std::string expected;
};

class ComDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ComDevice, PathOfPort) {
  const DeviceCase& c = GetParam();
  ScopedVariable variable("POLLWRIGHT_COM" + std::to_string(c.port), c.setting);
  EXPECT_EQ(ComDevicePath(c.port), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ComDevice,
                         ::testing::Values(DeviceCase{1, std::nullopt, "/dev/ttyS0"},
                                           DeviceCase{2, std::nullopt, "/dev/ttyS1"},
                                           DeviceCase{4, std::nullopt, "/dev/ttyS3"},
                                           DeviceCase{5, std::nullopt, ""},
                                           DeviceCase{2, "/dev/ttyUSB0", "/dev/ttyUSB0"},
                                           DeviceCase{9, "/dev/pts/7", "/dev/pts/7"},
                                           DeviceCase{3, "", "/dev/ttyS2"},
                                           DeviceCase{0, "/dev/ttyS0", ""},
                                           DeviceCase{-1, std::nullopt, ""}));

TEST(OpenLine, PortZeroIsTheClosedPortOfALocalSession) {
  ScopedVariable set(kLineDescriptorVariable, "stdio");
  for (const int commMode : {0, 1}) {
    std::string error;
    auto port = OpenLine(0, commMode, LineOptions{}, error);
    ASSERT_NE(port, nullptr);
    EXPECT_NE(dynamic_cast<ClosedPort*>(port.get()), nullptr);
    EXPECT_EQ(error, "");
  }
}

TEST(OpenLine, TheBbsDescriptorCarriesTheLine) {
  std::array<int, 2> ends{};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
  ScopedVariable set(kLineDescriptorVariable, std::to_string(ends[0]));
  std::string error;
  auto port = OpenLine(3, 0, LineOptions{}, error);
  ASSERT_NE(port, nullptr) << error;
  EXPECT_EQ(port->Descriptor(), ends[0]);
  port->SendText("hello");
  port->Flush();
  EXPECT_EQ(ReadFromFd(ends[1], 5), "hello");
  port->Close();
  close(ends[0]);
  close(ends[1]);
}

TEST(OpenLine, ASerialDeviceNamedByTheEnvironment) {
  PseudoTerminal pty;
  ScopedVariable device("POLLWRIGHT_COM7", pty.SlavePath());
  std::string error;
  auto port = OpenLine(7, 1, LineOptions{}, error);
  ASSERT_NE(port, nullptr) << error;
  WriteToFd(pty.Master(), "k");
  pollfd p{port->Descriptor(), POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 10000), 0);
  ASSERT_TRUE(port->DataWaiting());
  EXPECT_EQ(port->ReadByte(), 'k');
}

struct FailureCase {
  const char* name;
  int port;
  int commMode;
  std::optional<std::string> lineDescriptor;
  std::optional<std::string> device;  // POLLWRIGHT_COM<port>
  std::string expected;
};

class OpenLineFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OpenLineFailure, SaysWhatAndWhy) {
  const FailureCase& c = GetParam();
  ScopedVariable line(kLineDescriptorVariable, c.lineDescriptor);
  ScopedVariable device("POLLWRIGHT_COM" + std::to_string(c.port), c.device);
  std::string error;
  EXPECT_EQ(OpenLine(c.port, c.commMode, LineOptions{}, error), nullptr);
  EXPECT_EQ(error, c.expected);
}

const std::string kNoEntry = std::strerror(ENOENT);

INSTANTIATE_TEST_SUITE_P(
    Table, OpenLineFailure,
    ::testing::Values(
        FailureCase{"MissingDevice", 2, 1, std::nullopt, "/nonexistent/line",
                    "Cannot open serial port COM2 (/nonexistent/line): " + kNoEntry},
        FailureCase{"PortWithoutDevice", 5, 1, std::nullopt, std::nullopt,
                    "Serial port COM5 has no device: set POLLWRIGHT_COM5 to its path"},
        FailureCase{"NegativePort", -2, 1, std::nullopt, std::nullopt,
                    "Serial port COM-2 does not exist"},
        FailureCase{"DescriptorNotANumber", 1, 0, "socket", std::nullopt,
                    "Cannot use the caller's line POLLWRIGHT_LINE_FD=socket: not a descriptor "
                    "number (give a number, 0 or stdio)"},
        FailureCase{"DescriptorNotOpen", 1, 0, "987654", std::nullopt,
                    "Cannot use the caller's line POLLWRIGHT_LINE_FD=987654: descriptor 987654 "
                    "is not open: " + std::string(std::strerror(EBADF))},
        FailureCase{"DescriptorNotSet", 1, 0, std::nullopt, std::nullopt,
                    "No caller's line was given: POLLWRIGHT_LINE_FD is not set"},
        FailureCase{"UnknownBackEnd", 1, 2, std::nullopt, std::nullopt,
                    "Unknown line back end 2"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pollwright::testing
