// The control bytes the local screen's interpreter gives a meaning to.
#pragma once

#include <cstdint>

namespace pollwright::screen_bytes {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kFormFeed = 12;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kCtrlN = 14;  // ends ANSI music
inline constexpr std::uint8_t kCtrlV = 22;  // starts an AVATAR command
inline constexpr std::uint8_t kCtrlY = 25;  // starts an AVATAR character repeat
inline constexpr std::uint8_t kEscape = 27;

// Whether the text rule gives `code` a meaning other than "write its glyph".
constexpr bool IsTextControl(std::uint8_t code) {
  switch (code) {
    case kBackspace:
    case kTab:
    case kLineFeed:
    case kFormFeed:
    case kCarriageReturn:
    case kCtrlV:
    case kCtrlY:
    case kEscape:
      return true;
    default:
      return false;
  }
}

}  // namespace pollwright::screen_bytes
