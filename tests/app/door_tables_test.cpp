// The session tables this application composes, byte for byte.
#include "app/door_tables.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

// Composes the door's text and settings tables and compares them with literal values, so a changed
// byte or number shows up at once. The texts are built from the default colours, the sample caller
// below and a centring function that the test supplies. The settings take no input and are checked
// by position.
const CallerFields kCaller{"Jane Doe", "38400 Baud", "2", "1", "45"};

TEST(DoorTables, TextsAreComposedFromTheColourStrings) {
  std::string centred;
  const DoorText t = ComposeDoorText(ProgramColours{}, kCaller, [&](std::string_view s) {
    centred = std::string(s);
    return "<" + std::string(s) + ">";
  });
  // A hex escape runs on through all hex digits after it: \xfe ends here because a space follows,
  // and a letter from a to f in that place would alter the byte.
  const struct {
    TextEntry entry;
    std::string bytes;
  } cases[] = {
      {TextEntry::ChatStartText, "\x1b[0m\f\r\n\r\n\x1b[1m\x1b[32mSysop Chat Mode Entered..."},
      {TextEntry::ChatHintText, "\x1b[33m\xfe ESC to End Chat Mode\r\n"},
      {TextEntry::ChatGreetingText, "\r\n\x1b[32mHello Jane Doe, this is the Sysop.\r\n"},
      {TextEntry::SysopChatColour, "\x1b[36m"},
      {TextEntry::CallerChatColour, "\x1b[35m"},
      {TextEntry::ChatEndText, "\x1b[32m\r\n\r\nSysop Chat Mode Ended.\r\n"},
      {TextEntry::IdleWarningText,
       "\x1b[31m\r\n\r\n**** Warning - User inactivity timeout in 30 seconds."},
      {TextEntry::IdleTimeoutText,
       "\x1b[31m\r\n**** User inactivity timeout, Hanging Up...\x1b[0m"},
      {TextEntry::HangUpText, " Hanging Up..."},
      {TextEntry::NoCarrierText, "No Carrier, Communication Lost."},
      {TextEntry::ReturningText, "  Returning to BBS..."},
      {TextEntry::ExceededText, "Exceeded  "},
      {TextEntry::TimeExceededText,
       "\x1b[31m\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n"},
      {TextEntry::StatusTitle, "< Pollwright>"},
      {TextEntry::PausedText, " Paused   "},
      {TextEntry::ShellNoticeText, "\r\n\x1b[31mThe Sysop has shelled to DOS..."},
      {TextEntry::ShellBannerText,
       "\x1b[0mSysop DOS Shell Function:\r\n\r\nType EXIT to return to door"},
      {TextEntry::ShellReturnText,
       "\x1b[1m\x1b[32m\r\nThe Sysop has Returned from DOS, Thanks for Waiting!"},
      {TextEntry::LowTimeWarningText,
       "\x1b[31m\r\n**** Warning: Less than 2 minutes remaining this call.\r\n"},
      {TextEntry::UserName, "Jane Doe"},
      {TextEntry::BaudText, "38400 Baud"},
      {TextEntry::ComPort, "2"},
      {TextEntry::GraphicsFlag, "1"},
      {TextEntry::MinutesLeft, "45"},
      {TextEntry::LocalModeText, "Local Mode"},
      {TextEntry::MinutesSuffixText, " min. "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t[c.entry], c.bytes) << "entry " << static_cast<int>(c.entry);
  }
  EXPECT_EQ(centred, " Pollwright");
  // These positions must stay empty; a text stored under a wrong index could land in one.
  for (int reserved : {0, 9, 10, 11, 12, 13, 16, 20, 21, 22, 23, 31}) {
    EXPECT_TRUE(t.entries[reserved].empty()) << "entry " << reserved;
  }
}

TEST(DoorTables, SettingsHoldTheDoorsTimingsAndSwitches) {
  const DoorSettings s = ComposeDoorSettings();
  // The order is the table's index order, so 55 belongs to entry 1 and 42 to entry 18. Values left
  // out at the end would be expected as 0.
  const std::int16_t expected[DoorSettings::kEntries] = {0, 55, 0, 120, 18, 0, 23, 1, 27, 1,
                                                         0, 5,  1, 120, 1,  0, 0,  1, 42};
  for (int i = 0; i < DoorSettings::kEntries; ++i) EXPECT_EQ(s.entries[i], expected[i]) << i;
}

}  // namespace
}  // namespace pollwright
