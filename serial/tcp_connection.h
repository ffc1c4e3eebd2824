// A TCP connection the door opens itself, to a BBS that listens for its door on a local port.
#pragma once

#include <chrono>
#include <string>

namespace pollwright {

// How long the door tries to reach the BBS before it gives up.
inline constexpr std::chrono::milliseconds kConnectLimit{5000};

// Connects to `host` (a name or an address) at TCP port `port`, trying each of its addresses,
// within `limit` in all. Gives the connected descriptor (non-blocking, closed on exec), or -1
// and the reason in `error`.
int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds limit,
               std::string& error);

}  // namespace pollwright
