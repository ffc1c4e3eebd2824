// The door's own connection to a BBS on a loopback port: a connection made, one refused, one
// that is never answered, and the line opened over it (telnet or not).
#include "serial/tcp_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "serial/line_fixture.h"
#include "serial/open_line.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// A listening socket on a loopback port of its own.
class Listener {
 public:
  // Binds with port 0, so the system picks a free port and parallel test runs do not collide;
  // getsockname then reads back which one it was.
  explicit Listener(int backlog = 4) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, backlog) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { Close(); }
  // Can be called twice: the descriptor becomes -1, so the destructor does nothing after an early
  // Close. The port number stays.
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Port() const { return port_; }
  int Accept() {
    pollfd p{fd_, POLLIN, 0};
    // Gives up after 10 seconds with -1, so a connection that never comes fails the test and does
    // not hang it.
    if (poll(&p, 1, 10000) <= 0) return -1;
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(TcpConnection, ConnectsToAListeningBbs) {
  Listener bbs;
  std::string error;
  // Connecting before Accept works in one thread because the system completes the connection and
  // queues it on the listening socket.
  const int fd = ConnectTcp("127.0.0.1", bbs.Port(), kConnectLimit, error);
  ASSERT_GE(fd, 0) << error;
  const int accepted = bbs.Accept();
  ASSERT_GE(accepted, 0);
  WriteToFd(fd, "door");
  EXPECT_EQ(ReadFromFd(accepted, 4), "door");
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the sysop's shell must not inherit it";
  close(accepted);
  close(fd);
}

TEST(TcpConnection, ANobodyListeningIsRefusedAtOnce) {
  Listener gone;
  // A port that was just bound and then closed is a number on which nobody is expected to listen,
  // so the connection is refused and not left waiting.
  const int port = gone.Port();
  gone.Close();
  std::string error;
  EXPECT_EQ(ConnectTcp("127.0.0.1", port, kConnectLimit, error), -1);
  EXPECT_EQ(error, std::strerror(ECONNREFUSED));
}

// A BBS whose queue of connections waiting to be taken is full never answers another.
TEST(TcpConnection, ABbsThatNeverAnswersIsGivenUpWithinTheLimit) {
  // The smallest backlog fills soonest. How many connections still get in depends on the system,
  // so the loop tries up to eight and stops at the first failure.
  Listener busy(0);
  std::vector<int> waiting;
  std::string error;
  for (int i = 0; i < 8; ++i) {
    const int fd = ConnectTcp("127.0.0.1", busy.Port(), 200ms, error);
    if (fd < 0) break;
    // The successful connections stay open and are never accepted: they are what keeps the queue
    // full.
    waiting.push_back(fd);
  }
  EXPECT_EQ(error, "no answer within 200 ms");
  EXPECT_LT(waiting.size(), 8u) << "the queue never filled";
  for (const int fd : waiting) close(fd);
}

LineChoice ConnectTo(int port, bool telnet) {
  LineChoice choice;
  choice.source = LineSource::Connect;
  choice.host = "127.0.0.1";
  choice.tcpPort = port;
  choice.telnet = telnet;
  choice.origin = "--connect 127.0.0.1:" + std::to_string(port);
  return choice;
}

TEST(OpenLine, TheDoorConnectsToTheBbsForItsLine) {
  Listener bbs;
  // Both passes use the same listener; each accepts its own connection and closes it before the
  // next begins.
  for (const bool telnet : {false, true}) {
    const LineChoice choice = ConnectTo(bbs.Port(), telnet);
    EXPECT_EQ(LineDriverProbe(choice), 0x1954);
    std::string error;
    auto port = OpenLine(choice, 1, LineBackEnd::Driver, error);
    ASSERT_NE(port, nullptr) << error;
    const int accepted = bbs.Accept();
    ASSERT_GE(accepted, 0);
    // In telnet 0xff starts a command, so as data it has to be sent doubled; without telnet it
    // must pass as a single byte.
    port->SendText("\xff");
    port->Flush();
    const std::string opening =
        telnet ? "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00"s : "";
    const std::string expected = opening + (telnet ? "\xff\xff" : "\xff");
    EXPECT_EQ(ReadFromFd(accepted, expected.size()), expected) << "telnet " << telnet;
    port->Close();
    EXPECT_EQ(ReadFromFd(accepted, 1), "") << "the door closes its own connection at the end";
    close(accepted);
  }
}

TEST(OpenLine, AConnectionThatCannotBeMadeIsNamedInTheMessage) {
  Listener gone;
  const int port = gone.Port();
  gone.Close();
  std::string error;
  EXPECT_EQ(OpenLine(ConnectTo(port, false), 1, LineBackEnd::Driver, error), nullptr);
  // The text in brackets is the choice's origin, and the reason is the one ConnectTcp reports for
  // a refused connection.
  EXPECT_EQ(error, "Cannot connect to the BBS (--connect 127.0.0.1:" + std::to_string(port) +
                       "): " + std::strerror(ECONNREFUSED));
}

}  // namespace
}  // namespace pollwright::testing
