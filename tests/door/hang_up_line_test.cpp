// The sysop's hang-up (Alt-H) by whose connection the line is: the BBS's own socket is left
// whole for the BBS, which goes on talking to the caller over it once the door has returned;
// the caller's own connection (a telnet line, a connection the door made to the BBS) is shut
// down. Either way the door shows the hang-up, pauses and returns with exit code 0. Also the
// door's connection to a BBS that is not listening.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

std::string ReadSome(int fd, std::size_t count) {
  std::string got;
  char buffer[256];
  for (int tries = 0; got.size() < count && tries < 100; ++tries) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

struct HangUpCase {
  const char* name;
  LineKind line;
  bool telnet;
  bool shutsDown;  // the caller's side sees the end of the line at the hang-up
};

class SysopHangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(SysopHangUp, ShutsDownOnlyTheCallersOwnConnection) {
  const HangUpCase& c = GetParam();
  DoorDirectory directory("hang-up-line");
  PreparePollDirectory(directory);
  DoorOptions options = LineOptions(c.line, c.telnet);
  options.bbsKeepsLine = true;
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);
  DoorProcess& door = call.Door();
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Errors();

  door.SysopTypes("\x1bh");
  ASSERT_TRUE(door.WaitForSysop("Hanging Up...", 5s)) << door.Sysop().Dump();
  if (c.shutsDown) {
    EXPECT_TRUE(door.WaitFor([&] { return door.CallerLineEnded(); }, 5s))
        << "the caller is still connected";
  }
  const std::optional<int> status = door.WaitForExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  if (c.shutsDown) return;

  // The door has returned; the BBS and the caller carry on over the BBS's socket.
  EXPECT_FALSE(door.CallerLineEnded());
  ASSERT_GE(door.BbsLine(), 0);
  ASSERT_EQ(write(door.BbsLine(), "BBS MENU", 8), 8);
  EXPECT_TRUE(door.WaitFor([&] { return door.CallerBytes().ends_with("BBS MENU"); }, 5s));
  door.CallerTypes("q");
  EXPECT_EQ(ReadSome(door.BbsLine(), 1), "q");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SysopHangUp,
    ::testing::Values(HangUpCase{"TheBbsSocket", LineKind::Socket, false, false},
                      HangUpCase{"ATelnetSocket", LineKind::Socket, true, true},
                      HangUpCase{"TheDoorsConnectionToTheBbs", LineKind::Listener, false, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ConnectLine, ABbsThatIsNotListeningIsNamedAndTheDoorReturns) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string where = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  close(probe);  // bound but never listening: the port refuses

  DoorDirectory directory("connect-refused");
  PreparePollDirectory(directory);
  DoorOptions options;
  options.line = LineKind::None;
  options.arguments = {"--connect", where};
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);
  const std::optional<int> status = call.Door().WaitForExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  EXPECT_NE(call.Door().Errors().find("Cannot connect to the BBS (--connect " + where +
                                      "): Connection refused"),
            std::string::npos)
      << call.Door().Errors();
}

}  // namespace
}  // namespace pollwright::testing
