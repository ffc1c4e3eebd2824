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

// Whether the text rule gives `code` a meaning other than "write its glyph". One bit per
// control code, so the test stays cheap on the plain-text path.
inline constexpr std::uint32_t kTextControls =
    (1u << kBackspace) | (1u << kTab) | (1u << kLineFeed) | (1u << kFormFeed) |
    (1u << kCarriageReturn) | (1u << kCtrlV) | (1u << kCtrlY) | (1u << kEscape);

constexpr bool IsTextControl(std::uint8_t code) {
  return code < 32 && ((kTextControls >> code) & 1u) != 0;
}

}  // namespace pollwright::screen_bytes
