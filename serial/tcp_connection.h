// A TCP connection the door opens itself, to a BBS that listens for its door on a local port
// ("HOST:PORT", IPv6 addresses in brackets: "[::1]:2323").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pollwright {

struct HostPort {
  std::string host;
  std::string port;
  bool operator==(const HostPort&) const = default;
};

// How long the door tries to reach the BBS before it gives up.
inline constexpr std::chrono::milliseconds kConnectLimit{5000};

// "HOST:PORT" split; empty when the text is not of that form (no host, or a port that is not
// a number from 1 to 65535).
std::optional<HostPort> ParseHostPort(std::string_view text);
// Connects to `where`, trying each of its addresses, within `limit` in all. Gives the connected
// descriptor (non-blocking, closed on exec), or -1 and the reason in `error`.
int ConnectTcp(const HostPort& where, std::chrono::milliseconds limit, std::string& error);

}  // namespace pollwright
