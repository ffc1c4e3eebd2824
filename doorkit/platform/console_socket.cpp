// Connecting, naming the peer and writing on the console's sockets.
#include "doorkit/platform/console_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace pollwright {

// Opens a stream connection to a socket path, reads the peer's identity from the kernel, decides
// by user whether it may connect, and writes byte strings out completely. The caller owns the
// descriptor that connecting returns; failed attempts close their own.
int ConnectToSocket(const std::string& path, std::string& error, int& errnoValue) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    error = "The socket path " + path + " is too long";
    errnoValue = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) {
    errnoValue = errno;
    error = std::string("Cannot make a socket: ") + std::strerror(errnoValue);
    return -1;
  }
  if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved first, because building the message and close may change errno.
    errnoValue = errno;
    error = "Cannot connect to " + path + ": " + std::strerror(errnoValue);
    close(descriptor);
    return -1;
  }
  errnoValue = 0;
  return descriptor;
}

// For a stream socket the kernel recorded these credentials when the connection was made, so the
// peer cannot choose them.
std::optional<PeerIdentity> PeerOf(int descriptor) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return std::nullopt;
  }
  return PeerIdentity{credentials.pid, credentials.uid};
}

bool PeerMayConnect(const PeerIdentity& peer) { return peer.uid == geteuid() || peer.uid == 0; }

bool WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE, which would by
    // default end the process.
    const ssize_t written = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // send may take only part of the bytes; the rest goes out on the next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace pollwright
