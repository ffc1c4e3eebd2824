// libFuzzer target of the telnet line layer: any bytes from a caller, fed once whole and once
// in pieces, must give the same caller's bytes and the same answers, never more caller's bytes
// than arrived, and answers bounded by what was asked. Where the input holds no
// subnegotiation, the caller's bytes must be exactly what a plain reading of the protocol
// gives, so no byte of a command ever passes as a key. Sent by the door, the same bytes must
// leave with each 0xFF doubled and nothing else changed. Built by scripts/fuzz-telnet.sh.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "serial/telnet/telnet_stream.h"
#include "tests/support/loaded_telnet.h"
#include "tests/support/telnet_client_bytes.h"

namespace {

using pollwright::TelnetStream;
using pollwright::testing::LoadedTelnet;

constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kWill = 251;
constexpr unsigned char kDont = 254;

struct Reading {
  std::string data;
  std::string wire;
};

Reading Read(std::span<const std::uint8_t> bytes, std::size_t step) {
  TelnetStream stream(LoadedTelnet());
  Reading reading;
  stream.Start(reading.wire);
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    stream.Receive(bytes.subspan(at, std::min(step, bytes.size() - at)), reading.data,
                   reading.wire);
  }
  return reading;
}

bool HoldsSubnegotiation(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (at(i) != kIac) continue;
    if (at(i + 1) == kSb) return true;
    // The command byte, and the option byte of a negotiation, start no command.
    i += at(i + 1) >= kWill && at(i + 1) <= kDont ? 2 : 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const Reading whole = Read(bytes, size == 0 ? 1 : size);
  const Reading pieces = Read(bytes, size == 0 ? 1 : 1 + data[0] % 7);
  if (whole.data != pieces.data || whole.wire != pieces.wire) __builtin_trap();
  if (whole.data.size() > size) __builtin_trap();
  // The opening, then at most one answer of three bytes, or a terminal-type request of six
  // more, for each three bytes of request.
  if (whole.wire.size() > 15 + 3 * size) __builtin_trap();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes sent by the door: each 0xFF doubled, nothing else changed.
  TelnetStream sender(LoadedTelnet());
  std::string sent;
  sender.Send(text, sent);
  std::string doubled;
  for (const char byte : text) {
    doubled.push_back(byte);
    if (static_cast<unsigned char>(byte) == kIac) doubled.push_back(byte);
  }
  if (sent != doubled) __builtin_trap();

  if (!HoldsSubnegotiation(text)) {
    pollwright::testing::TelnetClientBytes plain;
    if (plain.Take(text) != whole.data) __builtin_trap();
  }
  return 0;
}
