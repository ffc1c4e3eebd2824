// The line of a door started with a BBS's NODE SOCKET: the BBS's terminal, else the socket
// speaking telnet; a line the sysop named wins; a socket that is not open is refused. And
// what the door finds about its start, looked at on real descriptors.
#include "app/host_line.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace pollwright {
namespace {

LaunchSettings Hosted(int socket) {
  LaunchSettings settings;
  settings.host = HostArguments{3, socket};
  settings.node = 3;
  return settings;
}

TEST(HostLine, TheBbssTerminalElseTheSocketAsATelnetLineUnlessTheSysopNamedTheLine) {
  const struct {
    const char* what;
    bool lineNamed;
    bool connect;
    HostStart start;
    std::optional<LineDescriptors> line;  // empty: no line chosen
    std::string origin;
    bool telnet;
    std::string fault;
  } cases[] = {
      {"on the BBS's terminal",
       false,
       false,
       {true, true},
       LineDescriptors{0, 1},
       "standard input and output (the BBS's terminal for the door)",
       false,
       ""},
      {"on its terminal, the socket closed",
       false,
       false,
       {true, false},
       LineDescriptors{0, 1},
       "standard input and output (the BBS's terminal for the door)",
       false,
       ""},
      {"not on it",
       false,
       false,
       {false, true},
       LineDescriptors{7, 7},
       "the BBS's SOCKET argument (7)",
       true,
       ""},
      {"not on it, the socket closed",
       false,
       false,
       {false, false},
       std::nullopt,
       "",
       false,
       "the BBS's SOCKET argument (7): descriptor 7 is not open"},
      {"--line-fd 5", true, false, {false, false}, LineDescriptors{5, 5}, "--line-fd 5", false, ""},
      {"--connect", false, true, {false, false}, std::nullopt, "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchSettings settings = Hosted(7);
    if (c.lineNamed) settings.line = GivenLine{{5, 5}, "--line-fd 5"};
    if (c.connect) settings.connect = ConnectTarget{"127.0.0.1", 2323};
    EXPECT_EQ(ChooseHostLine(settings, c.start), c.fault);
    ASSERT_EQ(settings.line.has_value(), c.line.has_value());
    if (settings.line) {
      EXPECT_EQ(settings.line->descriptors, *c.line);
      EXPECT_EQ(settings.line->origin, c.origin);
    }
    EXPECT_EQ(settings.telnet, c.telnet);
  }
}

TEST(HostLine, WithoutHostArgumentsNothingIsChosen) {
  LaunchSettings settings;
  EXPECT_EQ(ChooseHostLine(settings, HostStart{false, false}), "");
  EXPECT_FALSE(settings.line);
  EXPECT_FALSE(settings.telnet);
}

TEST(HostLine, TheProbeFindsWhetherTheSocketIsOpen) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  EXPECT_TRUE(ProbeHostStart(pair[1]).socketOpen);
  close(pair[1]);
  EXPECT_FALSE(ProbeHostStart(pair[1]).socketOpen);
  close(pair[0]);
}

}  // namespace
}  // namespace pollwright
