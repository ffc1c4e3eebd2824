// The telnet protocol on the caller's connection, through libtelnet: commands, negotiations
// and subnegotiations taken out of what the caller sends (IAC IAC is one 0xFF byte), every 0xFF
// the door sends doubled, and the opening requests for a character-at-a-time session: the door
// echoes (WILL ECHO), neither side sends go-ahead (WILL and DO SUPPRESS-GO-AHEAD) and both
// sides send 8-bit bytes (WILL and DO BINARY). Those options are agreed to whichever side asks;
// every other option is refused. libtelnet keeps the state of every option, so an option
// already agreed is not agreed again and no answer is ever answered: negotiation never loops.
// The client's window size and terminal type are noted when it offers them and change nothing
// the caller gets. The client cannot start a compressed stream.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "serial/telnet/line_framing.h"

struct telnet_t;
union telnet_event_t;

namespace pollwright {

struct TelnetLibrary;

// What the client told about itself; zero and empty until it does.
struct TelnetPeer {
  int columns = 0;
  int rows = 0;
  std::string terminalType;  // at most kMaxTerminalType bytes
  static constexpr std::size_t kMaxTerminalType = 40;
};

class TelnetStream final : public LineFraming {
 public:
  // A stream on the libtelnet the program was built against, loaded by the first stream made;
  // nullptr when it cannot be loaded, with the reason (the library and the loader's words) in
  // `error`: the line cannot speak telnet.
  static std::unique_ptr<TelnetStream> Open(std::string& error);
  // A stream calling `library`, which outlives it.
  explicit TelnetStream(const TelnetLibrary& library);
  ~TelnetStream() override;
  TelnetStream(const TelnetStream&) = delete;
  TelnetStream& operator=(const TelnetStream&) = delete;

  void Start(std::string& wire) override;
  void Receive(std::span<const std::uint8_t> raw, std::string& data, std::string& wire) override;
  void Send(std::string_view text, std::string& wire) override;

  const TelnetPeer& Peer() const { return peer_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void Subnegotiation(std::uint8_t option, std::string_view bytes);
  void Warning(const char* where);
  void RefuseCompression();

  const TelnetLibrary& library_;
  telnet_t* telnet_;
  std::string* data_ = nullptr;  // where the caller's bytes go during a call in
  std::string* wire_ = nullptr;  // where bytes for the line go during a call in
  // A subnegotiation outgrew libtelnet's buffer, and libtelnet went back to reading plain data
  // in its middle: what follows is the rest of that subnegotiation, dropped up to its IAC SE.
  bool discarding_ = false;
  // libtelnet is known to be reading plain text: the last read ended in text it handed over.
  bool inText_ = true;
  const char* readEnd_ = nullptr;  // the end of the read libtelnet is given
  TelnetPeer peer_;
};

}  // namespace pollwright
