// The kit test session and the application's table values.
#include "session_fixture.h"

namespace pollwright::testing {

DoorText ApplicationDoorText(const TestCaller& caller, const ProgramColours& c) {
  const std::string crlf = "\r\n";
  const std::string banner = " Pollwright";
  DoorText t;
  t[TextEntry::ChatStartText] =
      c.AnsiReset + "\f" + crlf + crlf + c.AnsiBold + c.AnsiGreen + "Sysop Chat Mode Entered...";
  t[TextEntry::ChatHintText] = c.AnsiYellow + "\xFE ESC to End Chat Mode" + crlf;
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
  t[TextEntry::TimeExceededText] = c.AnsiRed + crlf + crlf +
                                   "**** Time Limit Exceeded. Call Back Tomorrow ****" + crlf +
                                   crlf;
  t[TextEntry::StatusTitle] = std::string((80 - banner.size()) / 2, ' ') + banner;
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

DoorSettings ApplicationDoorSettings() {
  DoorSettings s;
  s[SettingEntry::HangUpTicks] = 55;
  s[SettingEntry::IdleSeconds] = 120;
  s[SettingEntry::NoCarrierTicks] = 18;
  s[SettingEntry::TextAreaRows] = 23;
  s[SettingEntry::CarrierWatch] = 1;
  s[SettingEntry::StatusAttribute] = 1 * 16 + 11;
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

std::optional<int> ExitCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramEnded& ended) {
    return ended.exitCode;
  }
  return std::nullopt;
}

std::optional<int> KitSession::Start(bool keepRecords) {
  if (!texts) texts = ApplicationDoorText(caller);
  std::int16_t flowControl = 0;
  std::int16_t portWord = 0;
  const std::optional<int> ended =
      ExitCodeOf([&] { door.DoorInit(*texts, settings, commMode, flowControl, portWord); });
  if (!keepRecords) {
    fakes.line.sent.clear();
    sink.bytes.clear();
    sink.cursorShows = 0;
  }
  return ended;
}

std::string KitSession::RowFrom(int row, int column) const {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1));
}

long KitSession::ReadsPerPoll() {
  const long before = clock.reads;
  door.DoorPoll(0);
  return clock.reads - before;
}

}  // namespace pollwright::testing
