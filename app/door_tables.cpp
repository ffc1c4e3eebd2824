// The texts and settings of the door's session, composed from the colour strings and the
// caller's fields.
#include "app/door_tables.h"

#include <initializer_list>

namespace pollwright {

namespace {

// The parts one after another, in a string sized for them all at once.
std::string Joined(std::initializer_list<std::string_view> parts) {
  // Two passes, sizes first, so the text is allocated at most once. The parts are only views, but
  // the result owns its bytes and may outlive them.
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace

// Each entry is a finished string, so the caller's name, colours and product name are fixed at
// this call; a later change to `caller` reaches none of them. `centre` is called once, for the
// status title, and must hold a callable, since an empty std::function throws.
DoorText ComposeDoorText(const ProgramColours& c, const CallerFields& caller,
                         const std::function<std::string(std::string_view)>& centre) {
  constexpr std::string_view crlf = "\r\n";
  constexpr std::string_view ff = "\f";
  DoorText t;
  t[TextEntry::ChatStartText] =
      Joined({c.AnsiReset, ff, crlf, crlf, c.AnsiBold, c.AnsiGreen, "Sysop Chat Mode Entered..."});
  t[TextEntry::ChatHintText] = Joined({c.AnsiYellow, "\xFE", " ESC to End Chat Mode", crlf});
  // The name is copied in as it stands, here and in the UserName entry below; nothing in this
  // function changes its case.
  t[TextEntry::ChatGreetingText] =
      Joined({crlf, c.AnsiGreen, "Hello ", caller.UserName, ", this is the Sysop.", crlf});
  t[TextEntry::SysopChatColour] = c.AnsiCyan;
  t[TextEntry::CallerChatColour] = c.AnsiMagenta;
  t[TextEntry::ChatEndText] = Joined({c.AnsiGreen, crlf, crlf, "Sysop Chat Mode Ended.", crlf});
  t[TextEntry::IdleWarningText] =
      Joined({c.AnsiRed, crlf, crlf, "**** Warning - User inactivity timeout in 30 seconds."});
  // The one coloured text that ends with the reset; the others leave their last colour on for
  // whatever is printed next.
  t[TextEntry::IdleTimeoutText] =
      Joined({c.AnsiRed, crlf, "**** User inactivity timeout, Hanging Up...", c.AnsiReset});
  t[TextEntry::HangUpText] = " Hanging Up...";
  t[TextEntry::NoCarrierText] = "No Carrier, Communication Lost.";
  t[TextEntry::ReturningText] = "  Returning to BBS...";
  t[TextEntry::ExceededText] = "Exceeded  ";
  t[TextEntry::TimeExceededText] = Joined(
      {c.AnsiRed, crlf, crlf, "**** Time Limit Exceeded. Call Back Tomorrow ****", crlf, crlf});
  t[TextEntry::StatusTitle] = centre(Joined({" ", kProductName}));
  // Padded to ten characters, the same width as ExceededText, so count the spaces when changing
  // either.
  t[TextEntry::PausedText] = " Paused   ";
  t[TextEntry::ShellNoticeText] = Joined({crlf, c.AnsiRed, "The Sysop has shelled to DOS..."});
  t[TextEntry::ShellBannerText] =
      Joined({c.AnsiReset, "Sysop DOS Shell Function:", crlf, crlf, "Type EXIT to return to door"});
  t[TextEntry::ShellReturnText] = Joined(
      {c.AnsiBold, c.AnsiGreen, crlf, "The Sysop has Returned from DOS, Thanks for Waiting!"});
  // The two minutes are plain text here and match LowTimeSeconds, 120, in ComposeDoorSettings;
  // change both together.
  t[TextEntry::LowTimeWarningText] =
      Joined({c.AnsiRed, crlf, "**** Warning: Less than 2 minutes remaining this call.", crlf});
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
  s[SettingEntry::LowTimeSeconds] = 120;
  s[SettingEntry::SysopTimeKeys] = 1;
  s[SettingEntry::InChat] = 0;
  s[SettingEntry::StatusLineOn] = 1;
  s[SettingEntry::StatusBaudColumn] = 42;
  return s;
}

}  // namespace pollwright
