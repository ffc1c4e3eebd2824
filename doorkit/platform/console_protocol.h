// The console socket's messages between a running door and the sysop's tools (`watch`,
// `nodes`): small frames of a type byte, a two-byte length (low byte first) and a payload.
// Every frame from a peer is checked before it is used; a frame that fails a check ends the
// connection, it never reaches the door's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/devices/node_report.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

inline constexpr std::uint8_t kConsoleProtocolVersion = 1;
// The largest payload either side accepts; a whole screen takes about 4 KiB.
inline constexpr std::size_t kLargestPayload = 8192;

enum class FrameType : std::uint8_t {
  kHello = 1,       // tool to door: magic, protocol version, role
  kWelcome = 2,     // door to tool: protocol version, node name
  kRefused = 3,     // door to tool: why the connection is not served
  kScreen = 4,      // door to watcher: the cursor and runs of changed cells
  kKey = 5,         // watcher to door: one key text and its Alt state
  kReport = 6,      // door to tool: who is on the node and what they are doing
  kShellStart = 7,  // door to watcher: run the sysop's shell on your terminal now
  kShellDone = 8,   // watcher to door: the shell has ended
};

enum class ClientRole : std::uint8_t { kWatch = 1, kQuery = 2 };

struct Frame {
  FrameType type = FrameType::kHello;
  std::string payload;
};

// Collects bytes from a peer and cuts them into frames. A frame of an unknown type or a
// length above kLargestPayload is an error: the peer is not speaking this protocol.
class FrameReader {
 public:
  void Feed(std::string_view bytes) { pending_.append(bytes); }
  // The next whole frame, or none yet. `error` is set (and stays set) when the bytes cannot
  // be a frame.
  std::optional<Frame> Next(std::string& error);

 private:
  std::string pending_;
  std::size_t start_ = 0;
};

std::string EncodeFrame(FrameType type, std::string_view payload);

std::string EncodeHello(ClientRole role);
// The role a hello asks for; none when it is no hello of this protocol and version.
std::optional<ClientRole> DecodeHello(std::string_view payload);

std::string EncodeWelcome(std::string_view node);
std::optional<std::string> DecodeWelcome(std::string_view payload);

// A key as the console's keyboard gives it: one code page 437 byte, or NUL and a scan code.
struct KeyMessage {
  std::string text;
  bool alt = false;
};
std::string EncodeKey(const KeyMessage& key);
// Only key texts a keyboard can give: one byte, or NUL and a non-zero scan code; Alt only
// with the latter.
std::optional<KeyMessage> DecodeKey(std::string_view payload);

// The cells of `now` that differ from `before` (every cell when `before` is null), as runs of
// one row each, and the visible cursor.
std::string EncodeScreen(const TextScreen& now, const TextScreen* before);
// Applies a screen payload to `screen`; false, and `screen` unchanged, when any part of it
// is out of the grid or cut short.
bool ApplyScreen(std::string_view payload, TextScreen& screen);

std::string EncodeReport(const NodeReport& report);
std::optional<NodeReportCopy> DecodeReport(std::string_view payload);

}  // namespace pollwright
