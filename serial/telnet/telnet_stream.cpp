// The telnet stream: libtelnet's parser and formatter with the door's option table.
#include "serial/telnet/telnet_stream.h"

#include <cstddef>
#include <cstring>

#include "serial/telnet/telnet_library.h"

namespace pollwright {

namespace {

// Options agreed to, for our side (us) and the client's (him); the client's window size and
// terminal type are taken when offered. libtelnet refuses any option missing here.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},  {-1, 0, 0},
};

// The requests that open a call, in the order they are sent.
constexpr struct {
  unsigned char command;
  unsigned char option;
} kOpening[] = {
    {TELNET_WILL, TELNET_TELOPT_ECHO}, {TELNET_WILL, TELNET_TELOPT_SGA},
    {TELNET_DO, TELNET_TELOPT_SGA},    {TELNET_WILL, TELNET_TELOPT_BINARY},
    {TELNET_DO, TELNET_TELOPT_BINARY},
};

// libtelnet's subnegotiation buffer reports running out of room (its size limit, or memory)
// from this function, and then reads the rest of the subnegotiation as plain data.
constexpr const char* kBufferFunction = "_buffer_byte";

}  // namespace

std::unique_ptr<TelnetStream> TelnetStream::Open(std::string& error) {
  const TelnetLibrary* library = BuiltTelnetLibrary(error);
  if (library == nullptr) return nullptr;
  return std::make_unique<TelnetStream>(*library);
}

TelnetStream::TelnetStream(const TelnetLibrary& library)
    : library_(library), telnet_(library.init(kOptions, &TelnetStream::OnEvent, 0, this)) {}

TelnetStream::~TelnetStream() {
  if (telnet_ != nullptr) library_.free(telnet_);
}

void TelnetStream::Start(std::string& wire) {
  wire_ = &wire;
  for (const auto& request : kOpening) library_.negotiate(telnet_, request.command, request.option);
  wire_ = nullptr;
}

void TelnetStream::Receive(std::span<const std::uint8_t> raw, std::string& data,
                           std::string& wire) {
  const char* bytes = reinterpret_cast<const char*>(raw.data());
  // Plain text while libtelnet is known to be reading plain text is all the caller's: a typed
  // key costs no round of the library's callbacks.
  if (inText_ && !discarding_ && std::memchr(bytes, TELNET_IAC, raw.size()) == nullptr) {
    data.append(bytes, raw.size());
    return;
  }
  data_ = &data;
  wire_ = &wire;
  readEnd_ = bytes + raw.size();
  inText_ = false;
  library_.recv(telnet_, bytes, raw.size());
  data_ = nullptr;
  wire_ = nullptr;
}

void TelnetStream::Send(std::string_view text, std::string& wire) {
  // Text without a 0xFF byte goes out as it is, without the library's round of callbacks: most
  // of what the door sends, a typed key's echo included.
  if (text.find(static_cast<char>(TELNET_IAC)) == std::string_view::npos) {
    wire.append(text);
    return;
  }
  wire_ = &wire;
  library_.send(telnet_, text.data(), text.size());
  wire_ = nullptr;
}

void TelnetStream::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<TelnetStream*>(self)->Handle(*event);
}

void TelnetStream::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      if (!discarding_ && data_ != nullptr) data_->append(event.data.buffer, event.data.size);
      // Text up to the very end of what was read: libtelnet ended the read in plain text.
      inText_ = event.data.buffer + event.data.size == readEnd_;
      return;
    case TELNET_EV_SEND:
      if (wire_ != nullptr) wire_->append(event.data.buffer, event.data.size);
      return;
    case TELNET_EV_IAC:
      if (event.iac.cmd == TELNET_SE) discarding_ = false;
      return;
    case TELNET_EV_WILL:
      // The client offers its terminal type: ask for it, once per offer that changed the state.
      if (event.neg.telopt == TELNET_TELOPT_TTYPE) library_.ttypeSend(telnet_);
      return;
    case TELNET_EV_SUBNEGOTIATION:
      discarding_ = false;
      Subnegotiation(event.sub.telopt, std::string_view(event.sub.buffer, event.sub.size));
      return;
    case TELNET_EV_WARNING:
    case TELNET_EV_ERROR:
      Warning(event.error.func);
      return;
    case TELNET_EV_COMPRESS:
      if (event.compress.state == 1) RefuseCompression();
      return;
    case TELNET_EV_WONT:
    case TELNET_EV_DO:
    case TELNET_EV_DONT:
    case TELNET_EV_ZMP:
    case TELNET_EV_TTYPE:
    case TELNET_EV_ENVIRON:
    case TELNET_EV_MSSP:
      // Answered by libtelnet from the option table, or an option never agreed to.
      return;
  }
}

void TelnetStream::Subnegotiation(std::uint8_t option, std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (option == TELNET_TELOPT_NAWS && bytes.size() == 4) {
    peer_.columns = byte(0) << 8 | byte(1);
    peer_.rows = byte(2) << 8 | byte(3);
    return;
  }
  if (option == TELNET_TELOPT_TTYPE && !bytes.empty() && byte(0) == TELNET_TTYPE_IS) {
    peer_.terminalType = std::string(bytes.substr(1, TelnetPeer::kMaxTerminalType));
  }
}

// libtelnet starts decompressing what follows a COMPRESS2 subnegotiation whether or not the
// option was agreed, and the door never agrees to it: every later key would be garbage. Two
// bytes that cannot start a compressed stream make it give the decompression up again at once,
// before it has read anything that follows.
void TelnetStream::RefuseCompression() {
  static constexpr char kNoCompressedStream[] = {0, 0};
  library_.recv(telnet_, kNoCompressedStream, sizeof kNoCompressedStream);
}

void TelnetStream::Warning(const char* where) {
  if (where != nullptr && std::strcmp(where, kBufferFunction) == 0) discarding_ = true;
}

}  // namespace pollwright
