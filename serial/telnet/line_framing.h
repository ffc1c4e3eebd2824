// A protocol the caller's connection speaks around the caller's own bytes, as the line takes it
// (telnet is the one there is): what the line reads is unwrapped into the caller's bytes before
// anything else looks at them, and what the door sends is wrapped just before it leaves. The
// line owns one framing for the whole call; the kit never sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pollwright {

class LineFraming {
 public:
  virtual ~LineFraming() = default;

  // What the protocol sends when the line is taken over, appended to `wire`.
  virtual void Start(std::string& wire) = 0;
  // Bytes as read from the line, in order, split anywhere: the caller's bytes among them are
  // appended to `data`, answers the protocol owes the far end to `wire`.
  virtual void Receive(std::span<const std::uint8_t> raw, std::string& data, std::string& wire) = 0;
  // The door's bytes for the caller, appended to `wire` as they go on the line.
  virtual void Send(std::string_view text, std::string& wire) = 0;
};

}  // namespace pollwright
