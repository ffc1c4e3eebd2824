// Cutting, building and checking the console socket's frames.
#include "doorkit/platform/console_protocol.h"

#include <algorithm>

namespace pollwright {
namespace {

// Turns each console message into a payload string and back, and cuts the incoming byte stream
// into frames. A sender builds a payload with an Encode function and wraps it with EncodeFrame; a
// receiver feeds FrameReader, takes whole frames from Next and hands each payload to its decoder.
// Numbers wider than a byte travel low byte first. Decoders refuse payloads that are cut short or
// have bytes left over, and only the reader keeps state between calls.
constexpr std::size_t kHeaderSize = 3;
constexpr std::string_view kMagic = "PWC";
constexpr std::size_t kLongestText = 255;

// Holds only while the FrameType values run without a gap from kHello to kShellDone: 0 and 9 are
// refused, and a type added after kShellDone needs this upper bound moved.
bool KnownType(std::uint8_t type) {
  return type >= static_cast<std::uint8_t>(FrameType::kHello) &&
         type <= static_cast<std::uint8_t>(FrameType::kShellDone);
}

void PutByte(std::string& out, int value) { out.push_back(static_cast<char>(value & 0xFF)); }

// The unsigned cast keeps bytes from 0x80 up positive where char is signed. The caller has to make
// sure that `at` is inside `bytes`.
std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// Shifting the unsigned bits makes negative values travel unchanged: 300 goes out as 2C 01 00 00
// and -1 as four FF bytes.
void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) PutByte(out, static_cast<int>(bits >> shift));
}

std::int32_t Int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(ByteAt(bytes, at + i)) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// A text of up to 255 bytes, its length first.
void PutText(std::string& out, std::string_view text) {
  const std::string_view cut = text.substr(0, kLongestText);
  PutByte(out, static_cast<int>(cut.size()));
  out.append(cut);
}

// Moves `at` past the text only on success, so calls can be chained; on failure `at` and `text`
// stay as they were.
bool TakeText(std::string_view bytes, std::size_t& at, std::string& text) {
  if (at >= bytes.size()) return false;
  const std::size_t length = ByteAt(bytes, at);
  // The check above makes this subtraction safe from wrapping below zero. With 4 bytes, `at` 0 and
  // a length byte of 5, 3 < 5 refuses the text.
  if (bytes.size() - at - 1 < length) return false;
  text.assign(bytes.substr(at + 1, length));
  at += 1 + length;
  return true;
}

}  // namespace

std::optional<Frame> FrameReader::Next(std::string& error) {
  // After a bad header the start of the next frame is unknown, so a caller that keeps passing the
  // same `error` gets no more frames.
  if (!error.empty()) return std::nullopt;
  const std::string_view waiting = std::string_view(pending_).substr(start_);
  if (waiting.size() < kHeaderSize) return std::nullopt;
  const std::uint8_t type = ByteAt(waiting, 0);
  const std::size_t length =
      ByteAt(waiting, 1) | (static_cast<std::size_t>(ByteAt(waiting, 2)) << 8);
  // Type and length are judged from the header alone, so a bad frame fails at once instead of
  // waiting for a payload that may never come.
  if (!KnownType(type)) {
    error = "unknown message type " + std::to_string(type);
    return std::nullopt;
  }
  if (length > kLargestPayload) {
    error = "message of " + std::to_string(length) + " bytes is too long";
    return std::nullopt;
  }
  // Nothing has been consumed yet; the next call reads the same header again once more bytes have
  // been fed.
  if (waiting.size() < kHeaderSize + length) return std::nullopt;
  // The payload is copied out because the erase below would invalidate a view into `pending_`.
  Frame frame{static_cast<FrameType>(type), std::string(waiting.substr(kHeaderSize, length))};
  start_ += kHeaderSize + length;
  // The bytes used up are dropped once they make up most of what is kept.
  if (start_ > pending_.size() / 2) {
    // Fewer bytes are moved than dropped, which keeps the cost in step with the traffic: with 60
    // of 100 bytes used, 40 move.
    pending_.erase(0, start_);
    start_ = 0;
  }
  return frame;
}

std::string EncodeFrame(FrameType type, std::string_view payload) {
  std::string out;
  out.reserve(kHeaderSize + payload.size());
  PutByte(out, static_cast<int>(type));
  PutByte(out, static_cast<int>(payload.size()));
  PutByte(out, static_cast<int>(payload.size() >> 8));
  out.append(payload);
  return out;
}

std::string EncodeHello(ClientRole role) {
  std::string payload(kMagic);
  PutByte(payload, kConsoleProtocolVersion);
  PutByte(payload, static_cast<int>(role));
  return payload;
}

std::optional<ClientRole> DecodeHello(std::string_view payload) {
  // The exact size, five bytes, is what makes reading offsets 3 and 4 below valid.
  if (payload.size() != kMagic.size() + 2 || !payload.starts_with(kMagic)) return std::nullopt;
  if (ByteAt(payload, 3) != kConsoleProtocolVersion) return std::nullopt;
  const std::uint8_t role = ByteAt(payload, 4);
  // Comparing with each named role keeps an unknown byte from becoming a ClientRole.
  if (role == static_cast<std::uint8_t>(ClientRole::kWatch)) return ClientRole::kWatch;
  if (role == static_cast<std::uint8_t>(ClientRole::kQuery)) return ClientRole::kQuery;
  return std::nullopt;
}

std::string EncodeWelcome(std::string_view node) {
  std::string payload;
  PutByte(payload, kConsoleProtocolVersion);
  PutText(payload, node);
  return payload;
}

std::optional<std::string> DecodeWelcome(std::string_view payload) {
  if (payload.empty() || ByteAt(payload, 0) != kConsoleProtocolVersion) return std::nullopt;
  std::size_t at = 1;
  std::string node;
  if (!TakeText(payload, at, node) || at != payload.size()) return std::nullopt;
  return node;
}

std::string EncodeKey(const KeyMessage& key) {
  std::string payload;
  PutByte(payload, key.alt ? 1 : 0);
  payload.append(key.text);
  return payload;
}

std::optional<KeyMessage> DecodeKey(std::string_view payload) {
  if (payload.size() != 2 && payload.size() != 3) return std::nullopt;
  const std::uint8_t alt = ByteAt(payload, 0);
  if (alt > 1) return std::nullopt;
  KeyMessage key{std::string(payload.substr(1)), alt == 1};
  const bool extended = key.text.size() == 2;
  // Alt-J arrives as 1, 0, 36: the text is NUL and 36, so it counts as extended and its Alt is
  // accepted.
  if (extended && (key.text[0] != '\0' || key.text[1] == '\0')) return std::nullopt;
  if (key.alt && !extended) return std::nullopt;
  return key;
}

// Cursor row and column, then per changed row: the row, the first column, the cell count and
// that many character and attribute pairs.
std::string EncodeScreen(const TextScreen& now, const TextScreen* before) {
  std::string payload;
  PutByte(payload, now.VisibleRow());
  PutByte(payload, now.VisibleColumn());
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // One run covers a row from its first to its last changed cell, with unchanged cells between
    // them included. Changes in columns 5 and 9 give first 5, count 5 and 13 bytes in all.
    int first = 1;
    int last = TextScreen::kColumns;
    if (before != nullptr) {
      while (first <= last && now.At(row, first) == before->At(row, first)) ++first;
      while (last >= first && now.At(row, last) == before->At(row, last)) --last;
      if (first > last) continue;
    }
    PutByte(payload, row);
    PutByte(payload, first);
    PutByte(payload, last - first + 1);
    for (int column = first; column <= last; ++column) {
      const Cell cell = now.At(row, column);
      PutByte(payload, cell.character);
      PutByte(payload, cell.attribute);
    }
  }
  return payload;
}

bool ApplyScreen(std::string_view payload, TextScreen& screen) {
  if (payload.size() < 2) return false;
  const int cursorRow = ByteAt(payload, 0);
  const int cursorColumn = ByteAt(payload, 1);
  if (cursorRow < 1 || cursorRow > TextScreen::kRows || cursorColumn < 1 ||
      cursorColumn > TextScreen::kColumns) {
    return false;
  }
  // Checked whole before anything is written, so a bad frame leaves the screen as it was.
  for (std::size_t at = 2; at < payload.size();) {
    if (payload.size() - at < 3) return false;
    const int row = ByteAt(payload, at);
    const int column = ByteAt(payload, at + 1);
    const std::size_t count = ByteAt(payload, at + 2);
    // A run must end inside its row: column 5 with count 5 ends at column 9. The three-byte check
    // above keeps the last subtraction from wrapping.
    if (row < 1 || row > TextScreen::kRows || column < 1 || count == 0 ||
        column + static_cast<int>(count) - 1 > TextScreen::kColumns ||
        payload.size() - at - 3 < 2 * count) {
      return false;
    }
    at += 3 + 2 * count;
  }
  // This pass repeats the walk without checks, relying on the first one having accepted every run.
  for (std::size_t at = 2; at < payload.size();) {
    const int row = ByteAt(payload, at);
    const int column = ByteAt(payload, at + 1);
    const int count = ByteAt(payload, at + 2);
    for (int i = 0; i < count; ++i) {
      const std::size_t cell = at + 3 + 2 * static_cast<std::size_t>(i);
      screen.Set(row, column + i, Cell{ByteAt(payload, cell), ByteAt(payload, cell + 1)});
    }
    at += 3 + 2 * static_cast<std::size_t>(count);
  }
  screen.SetVisibleCursor(cursorRow, cursorColumn);
  return true;
}

std::string EncodeReport(const NodeReport& report) {
  std::string payload;
  PutText(payload, report.caller);
  PutText(payload, report.screen);
  PutInt32(payload, report.minutesLeft);
  PutInt32(payload, report.idleSeconds);
  return payload;
}

std::optional<NodeReportCopy> DecodeReport(std::string_view payload) {
  NodeReportCopy report;
  std::size_t at = 0;
  if (!TakeText(payload, at, report.caller) || !TakeText(payload, at, report.screen)) {
    return std::nullopt;
  }
  // Exactly the two 32-bit numbers must remain, which also keeps both reads below in range.
  if (payload.size() - at != 8) return std::nullopt;
  report.minutesLeft = Int32At(payload, at);
  // A negative idle time becomes 0, while `minutesLeft` is kept as sent, negative values included.
  report.idleSeconds = std::max(Int32At(payload, at + 4), 0);
  return report;
}

}  // namespace pollwright
