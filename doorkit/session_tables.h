// The two tables the application hands the kit at the start of a session: DoorText (38
// texts: messages, prompts and the caller's details) and DoorSettings (19 small integers:
// ticks, seconds, rows, a column, a colour and switches), indexed by the entries' names.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pollwright {

enum class TextEntry : int {
  ChatStartText = 1,
  ChatHintText = 2,
  ChatGreetingText = 3,
  SysopChatColour = 4,
  CallerChatColour = 5,
  ChatEndText = 6,
  IdleWarningText = 7,
  IdleTimeoutText = 8,
  HangUpText = 14,
  NoCarrierText = 15,
  ReturningText = 17,
  ExceededText = 18,
  TimeExceededText = 19,
  StatusTitle = 24,
  PausedText = 25,
  ShellNoticeText = 26,
  ShellBannerText = 27,
  ShellReturnText = 28,
  LowTimeWarningText = 29,
  UserName = 30,
  BaudText = 32,
  ComPort = 33,
  GraphicsFlag = 34,
  MinutesLeft = 35,
  LocalModeText = 36,
  MinutesSuffixText = 37,
};

enum class SettingEntry : int {
  HangUpTicks = 1,
  IdleSeconds = 3,
  NoCarrierTicks = 4,
  TextAreaRows = 6,
  CarrierWatch = 7,
  StatusAttribute = 8,
  TimeCounting = 9,
  ShellRow = 11,
  SysopExitKeys = 12,
  LowTimeSeconds = 13,
  SysopTimeKeys = 14,
  InChat = 16,
  StatusLineOn = 17,
  StatusBaudColumn = 18,
};

// Texts are code page 437 byte strings; entries 0 to 37 (entry 0 is never read).
struct DoorText {
  static constexpr int kEntries = 38;
  std::array<std::string, kEntries> entries{};

  std::string& operator[](TextEntry entry) { return entries[static_cast<int>(entry)]; }
  const std::string& operator[](TextEntry entry) const { return entries[static_cast<int>(entry)]; }
};

// Signed 16-bit settings; entries 0 to 18 (entry 0 is never read).
struct DoorSettings {
  static constexpr int kEntries = 19;
  std::array<std::int16_t, kEntries> entries{};

  std::int16_t& operator[](SettingEntry entry) { return entries[static_cast<int>(entry)]; }
  std::int16_t operator[](SettingEntry entry) const { return entries[static_cast<int>(entry)]; }
};

}  // namespace pollwright
