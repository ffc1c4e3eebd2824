// The texts and settings of the door's session, composed from the colour strings and the
// caller's fields.
#include "app/door_tables.h"

namespace pollwright {

// Fills the two tables a door session works from: wording joined with colour strings and the
// caller's fields, and a set of numbers and switches. Both composers build a fresh table entry by
// entry and return it, sharing no state, so either may run first. Caller fields go in unchecked
// and unaltered, and the user name appears twice, in the chat greeting and as its own entry.
DoorText ComposeDoorText(const ProgramColours& c, const CallerFields& caller,
                         const std::function<std::string(std::string_view)>& centre) {
  const std::string crlf = "\r\n";
  const std::string ff = "\f";
  DoorText t;
  // The reset precedes the form feed, so colours left over from the session are dropped before the
  // new page starts.
  t[TextEntry::ChatStartText] =
      c.AnsiReset + ff + crlf + crlf + c.AnsiBold + c.AnsiGreen + "Sysop Chat Mode Entered...";
  // \xFE is one raw byte, not valid UTF-8 by itself.
  t[TextEntry::ChatHintText] = c.AnsiYellow + "\xFE" + " ESC to End Chat Mode" + crlf;
  t[TextEntry::ChatGreetingText] =
      crlf + c.AnsiGreen + "Hello " + caller.UserName + ", this is the Sysop." + crlf;
  t[TextEntry::SysopChatColour] = c.AnsiCyan;
  t[TextEntry::CallerChatColour] = c.AnsiMagenta;
  t[TextEntry::ChatEndText] = c.AnsiGreen + crlf + crlf + "Sysop Chat Mode Ended." + crlf;
  t[TextEntry::IdleWarningText] =
      c.AnsiRed + crlf + crlf + "**** Warning - User inactivity timeout in 30 seconds.";
  t[TextEntry::IdleTimeoutText] =
      c.AnsiRed + crlf + "**** User inactivity timeout, Hanging Up..." + c.AnsiReset;
  t[TextEntry::HangUpText] = " Hanging Up...";
  t[TextEntry::NoCarrierText] = "No Carrier, Communication Lost.";
  t[TextEntry::ReturningText] = "  Returning to BBS...";
  t[TextEntry::ExceededText] = "Exceeded  ";
  t[TextEntry::TimeExceededText] =
      c.AnsiRed + crlf + crlf + "**** Time Limit Exceeded. Call Back Tomorrow ****" + crlf + crlf;
  // An empty `centre` would throw std::bad_function_call here, its only use.
  t[TextEntry::StatusTitle] = centre(" " + std::string(kProductName));
  t[TextEntry::PausedText] = " Paused   ";
  t[TextEntry::ShellNoticeText] = crlf + c.AnsiRed + "The Sysop has shelled to DOS...";
  t[TextEntry::ShellBannerText] =
      c.AnsiReset + "Sysop DOS Shell Function:" + crlf + crlf + "Type EXIT to return to door";
  t[TextEntry::ShellReturnText] =
      c.AnsiBold + c.AnsiGreen + crlf + "The Sysop has Returned from DOS, Thanks for Waiting!";
  t[TextEntry::LowTimeWarningText] =
      c.AnsiRed + crlf + "**** Warning: Less than 2 minutes remaining this call." + crlf;
  t[TextEntry::UserName] = caller.UserName;
  t[TextEntry::BaudText] = caller.BaudText;
  t[TextEntry::ComPort] = caller.ComPort;
  t[TextEntry::GraphicsFlag] = caller.GraphicsFlag;
  t[TextEntry::MinutesLeft] = caller.MinutesLeft;
  t[TextEntry::LocalModeText] = "Local Mode";
  t[TextEntry::MinutesSuffixText] = " min. ";
  return t;
}

DoorSettings ComposeDoorSettings() {
  DoorSettings s;
  s[SettingEntry::HangUpTicks] = 55;
  s[SettingEntry::IdleSeconds] = 120;
  s[SettingEntry::NoCarrierTicks] = 18;
  s[SettingEntry::TextAreaRows] = 23;
  s[SettingEntry::CarrierWatch] = 1;
  // Background in the high four bits, foreground in the low four: 1 * 16 + 11 = 27. A foreground
  // above 15 would spill into the background.
  s[SettingEntry::StatusAttribute] =
      static_cast<std::int16_t>(kStatusBackground * 16 + kStatusForeground);
  s[SettingEntry::TimeCounting] = 1;
  s[SettingEntry::ShellRow] = 5;
  s[SettingEntry::SysopExitKeys] = 1;
  // Matches the "Less than 2 minutes" wording of LowTimeWarningText, which is fixed text; change
  // both together.
  s[SettingEntry::LowTimeSeconds] = 120;
  s[SettingEntry::SysopTimeKeys] = 1;
  s[SettingEntry::InChat] = 0;
  s[SettingEntry::StatusLineOn] = 1;
  s[SettingEntry::StatusBaudColumn] = 42;
  return s;
}

}  // namespace pollwright
