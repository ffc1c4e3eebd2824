// The telnet client's reading of the door's bytes.
#include "support/telnet_client_bytes.h"

namespace pollwright::testing {

namespace {
// Splits a telnet stream into text and commands with a state machine. Take passes its bytes one by
// one to Step, and state_ lasts between calls, so a command cut in two by a read is still
// recognised.
constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kWill = 251;
constexpr unsigned char kDont = 254;
}  // namespace

std::string TelnetClientBytes::Take(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) Step(static_cast<unsigned char>(byte), text);
  return text;
}

void TelnetClientBytes::Step(unsigned char byte, std::string& text) {
  switch (state_) {
    case State::Text:
      if (byte == kIac) {
        state_ = State::Command;
      } else {
        text.push_back(static_cast<char>(byte));
      }
      return;
    case State::Command:
      // A doubled 255 is one byte of data: 65 255 255 66 gives the text 65 255 66 and adds nothing
      // to commands_.
      if (byte == kIac) {
        text.push_back(static_cast<char>(byte));
        state_ = State::Text;
        return;
      }
      commands_.push_back(static_cast<char>(kIac));
      commands_.push_back(static_cast<char>(byte));
      // 251 to 254 take one option byte more and 250 opens a subnegotiation; after others, such as
      // 241, text resumes.
      state_ = byte >= kWill && byte <= kDont ? State::Option
               : byte == kSb                  ? State::Subnegotiation
                                              : State::Text;
      return;
    case State::Option:
      commands_.push_back(static_cast<char>(byte));
      state_ = State::Text;
      return;
    case State::Subnegotiation:
      commands_.push_back(static_cast<char>(byte));
      if (byte == kIac) state_ = State::SubnegotiationCommand;
      return;
    case State::SubnegotiationCommand:
      commands_.push_back(static_cast<char>(byte));
      // Only 240 straight after 255 ends the subnegotiation.
      state_ = byte == kSe ? State::Text : State::Subnegotiation;
      return;
  }
}

}  // namespace pollwright::testing
