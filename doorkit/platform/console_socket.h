// The Unix-domain sockets of the console: connecting to a node's socket, and who the peer at
// the other end is. Only the door's own user and root may meet on it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace pollwright {

// A connected stream socket to `path` (close-on-exec, blocking), or -1 with `error` set and
// `errnoValue` holding the system's reason.
int ConnectToSocket(const std::string& path, std::string& error, int& errnoValue);

struct PeerIdentity {
  pid_t pid = 0;
  uid_t uid = 0;
};
// The process and user at the other end of a connected Unix-domain socket.
std::optional<PeerIdentity> PeerOf(int descriptor);

// The peer runs as this program's user or as root.
bool PeerMayConnect(const PeerIdentity& peer);

// Writes all of `bytes` to a blocking socket; false when the peer has gone.
bool WriteWhole(int descriptor, std::string_view bytes);

}  // namespace pollwright
