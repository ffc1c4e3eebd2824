// The start of a session (the tables taken over, the caller's line found and opened, the
// clock started, the status rows drawn) and its one way out, plus the remote-only senders.
#include "doorkit/door.h"

#include <cstdlib>
#include <cstdio>
#include <limits>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

// Multitasker version words that count as one with screen shadowing.
constexpr int kShadowingVersion = 0x0200;
constexpr int kShadowingVersionSwapped = 0x0002;
constexpr std::string_view kColourReset = "\x1b[0m";
constexpr std::string_view kDriverSuffix = " (Fossil)";

}  // namespace

// On this system the line's settings, speed and flow control stay as the BBS left them, so
// the session takes none of its own.
LineBackEnd Door::DoorInit(const DoorText& texts, const DoorSettings& settings,
                           LineBackEnd wanted) {
  // The kit keeps copies of its own: the application may change or drop its tables. Entry 0
  // of either table is not an entry and stays empty.
  text_ = DoorText{};
  settings_ = DoorSettings{};
  for (int i = 1; i < DoorText::kEntries; ++i) text_.entries[i] = texts.entries[i];
  for (int i = 1; i < DoorSettings::kEntries; ++i) settings_.entries[i] = settings.entries[i];
  lastTextRow_ = settings_[SettingEntry::TextAreaRows];
  minutesFormatted_ = std::numeric_limits<std::int64_t>::min();  // the suffix may differ

  // The local screen is always TextScreen, set up by its owner before the session; a
  // multitasker that offers it only shadows it.
  const int version = platform_.multitasker.Version();
  if (version >= kShadowingVersion || version == kShadowingVersionSwapped) {
    platform_.multitasker.StartShadowing();
    multitaskerShadow_ = true;
  }

  kitBell_ = "\a";
  kitLineEnd_ = "\r\n";
  kitBackspace_ = "\b";
  kitRubout_ = "\b \b";
  kitFormFeed_ = "\f";
  kitEscape_ = "\x1b";
  idleLimit_ = settings_[SettingEntry::IdleSeconds];
  portNumber_ = static_cast<std::int16_t>(TextToInteger(text_[TextEntry::ComPort]));
  const auto graphics = static_cast<std::int16_t>(TextToInteger(text_[TextEntry::GraphicsFlag]));
  emulation_ = EmulationOfGraphics(graphics);
  graphicsClaimed_ = graphics != 0;

  // Caller port 0 is a session with no caller, and no line to open.
  backEnd_ = portNumber_ == 0 ? LineBackEnd::None : OpenLine(wanted);

  // The clock starts now, the status rows show the caller, a sysop key already waiting is
  // taken, and both screens start clear.
  DoorTimeSetup();
  DoorPoll(0);
  DoorPoll(1);
  DoorSysopKeys();
  DoorCls();
  return backEnd_;
}

// The driver is used only when one answers the probe; the serial device is the fallback.
LineBackEnd Door::OpenLine(LineBackEnd wanted) {
  LineBackEnd backEnd = wanted;
  if (backEnd == LineBackEnd::Driver) {
    const int answer = platform_.lines.DriverProbe(portNumber_ - 1);
    ClearLocalScreen();
    if (answer != kDriverPresent) backEnd = LineBackEnd::SerialDevice;
  }
  std::string error;
  std::unique_ptr<LinePort> port = platform_.lines.Open(portNumber_, backEnd, error);
  if (!port) {
    backEnd_ = backEnd;
    ReportOpenFailure(error);
  }
  port_ = std::move(port);
  if (backEnd == LineBackEnd::Driver) ClearLocalScreen();
  port_->SetCarrierWatch(true);
  if (backEnd == LineBackEnd::Driver) text_[TextEntry::BaudText] += kDriverSuffix;
  return backEnd;
}

// A line that cannot be opened leaves no caller to serve: the reason goes to standard error
// and onto the title row of the status area (the status line below it gets the exit message).
void Door::ReportOpenFailure(const std::string& error) {
  std::fprintf(stderr, "%s\n", error.c_str());
  WriteCentredRow(TextScreen::kRows - 1, error, StatusAttribute());
  DoorExit();
}

void Door::DoorExit() {
  if (graphicsClaimed_) DoorPrintNoPoll(kColourReset);
  if (LocalMode()) {
    ClearLocalScreen();
  } else {
    DoorStatusMessage(text_[TextEntry::ReturningText]);
  }
  // Closing sends what the line still holds; a local session's closed line has nothing.
  port_->Close();
  if (multitaskerShadow_) platform_.multitasker.StopShadowing();
  platform_.display.Present(screen_);
  platform_.end.End(0);
  // The program end never comes back; should one ever return, the door must not carry on.
  std::abort();
}

void Door::DoorSendRemote(std::string_view text) { port_->SendText(text); }

void Door::DoorSendBell() { DoorSendRemote(kitBell_); }

}  // namespace pollwright
