// Opening the door's own TCP connection, bounded in time.
#include "serial/tcp_connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pollwright {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the connection started on `fd` is made or refused, at most until `deadline`;
// 0 when it is made, else the system's error (ETIMEDOUT when the time ran out).
int FinishConnect(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return errno;
    return failure;
  }
}

// One address tried; the connected descriptor, or -1 with the error in `failure`.
int ConnectTo(const addrinfo& address, Clock::time_point deadline, int& failure) {
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        address.ai_protocol);
  if (fd < 0) {
    failure = errno;
    return -1;
  }
  failure = connect(fd, address.ai_addr, address.ai_addrlen) == 0 ? 0 : errno;
  if (failure == EINPROGRESS) failure = FinishConnect(fd, deadline);
  if (failure == 0) return fd;
  close(fd);
  return -1;
}

std::string LimitText(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 != 0) return std::to_string(limit.count()) + " ms";
  return std::to_string(limit.count() / 1000) + " seconds";
}

}  // namespace

int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds limit,
               std::string& error) {
  const auto deadline = Clock::now() + limit;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) {
    error = gai_strerror(lookup);
    return -1;
  }
  int failure = 0;
  int fd = -1;
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ConnectTo(*a, deadline, failure);
  }
  freeaddrinfo(found);
  if (fd >= 0) return fd;
  error = failure == ETIMEDOUT ? "no answer within " + LimitText(limit) : std::strerror(failure);
  return -1;
}

}  // namespace pollwright
