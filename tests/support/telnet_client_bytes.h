// The client's side of a telnet connection in tests, written from the protocol's rules and
// independent of the door's own telnet code: bytes from the door in, the caller's text out
// (IAC IAC as one 0xFF), every command and subnegotiation kept apart as it arrived.
#pragma once

#include <string>
#include <string_view>

namespace pollwright::testing {

class TelnetClientBytes {
 public:
  // The text among `bytes`, which continue what came before.
  std::string Take(std::string_view bytes);
  // Every command so far, each as it was sent (IAC and what follows it).
  const std::string& Commands() const { return commands_; }

 private:
  enum class State { Text, Command, Option, Subnegotiation, SubnegotiationCommand };
  void Step(unsigned char byte, std::string& text);

  State state_ = State::Text;
  std::string commands_;
};

}  // namespace pollwright::testing
