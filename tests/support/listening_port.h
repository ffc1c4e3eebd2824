// The loopback port a program of the test's listens on, found by the program's sockets and the
// system's table of TCP sockets: for a server told to listen on port 0, which then names the
// port it was given nowhere else.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace pollwright::testing {

// The port on which process `pid` listens on 127.0.0.1, once it does; 0 when it does not
// within `limit`.
int ListeningPortOf(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace pollwright::testing
