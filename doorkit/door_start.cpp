// The start of a session (the tables taken over, the caller's line found and opened, the
// clock started, the status rows drawn) and its one way out, plus the remote-only senders.
#include "doorkit/door.h"

#include <cstdlib>
#include <limits>
#include <iostream>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

// What the driver probe answers when a driver carries the port.
// Multitasker version words that count as one with screen shadowing.
constexpr int kShadowingVersion = 0x0200;
constexpr int kShadowingVersionSwapped = 0x0002;
constexpr std::string_view kColourReset = "\x1b[0m";
constexpr std::string_view kDriverSuffix = " (Fossil)";

}  // namespace

// The flow-control choice and the port word belong to a serial device the kit drives itself;
// on this system the line's settings, speed and flow control stay as the BBS left them.
void Door::DoorInit(const DoorText& texts, const DoorSettings& settings, std::int16_t& commMode,
                    std::int16_t& /*flowControl*/, std::int16_t& /*portWord*/) {
  // 1, 2. The kit's own copies; entry 0 of either table stays empty.
  text_ = DoorText{};
  settings_ = DoorSettings{};
  for (int i = 1; i < DoorText::kEntries; ++i) text_.entries[i] = texts.entries[i];
  for (int i = 1; i < DoorSettings::kEntries; ++i) settings_.entries[i] = settings.entries[i];
  lastTextRow_ = settings_[SettingEntry::TextAreaRows];
  minutesFormatted_ = std::numeric_limits<std::int64_t>::min();  // the suffix may differ

  // 3. The video buffer is always TextScreen; a multitasker only adds shadowing.
  const int version = platform_.multitasker.Version();
  if (version >= kShadowingVersion || version == kShadowingVersionSwapped) {
    platform_.multitasker.StartShadowing();
    multitaskerShadow_ = true;
  }
  // 4. The local screen was initialised by its owner before the session started.

  // 5-8. Kit texts and the values taken from the tables.
  kitBell_ = "\a";
  kitLineEnd_ = "\r\n";
  kitBackspace_ = "\b";
  kitRubout_ = "\b \b";
  kitFormFeed_ = "\f";
  idleLimit_ = settings_[SettingEntry::IdleSeconds];
  portNumber_ = static_cast<std::int16_t>(TextToInteger(text_[TextEntry::ComPort]));
  emulationMode_ = static_cast<std::int16_t>(TextToInteger(text_[TextEntry::GraphicsFlag]));
  kitEscape_ = "\x1b";

  // 9-12. Local or remote, driver or serial device, and the line itself.
  if (portNumber_ == 0) {
    localMode_ = 1;
    commMode = -1;
  } else {
    localMode_ = 0;
  }
  OpenLine(commMode);
  commMode_ = commMode;

  // 13-16. Clock, status rows, a first look at the sysop's keys, both screens cleared.
  DoorTimeSetup();
  DoorPoll(0);
  DoorPoll(1);
  DoorSysopKeys();
  DoorCls();
}

void Door::OpenLine(std::int16_t& commMode) {
  if (commMode == 0) {
    const int answer = platform_.lines.DriverProbe(portNumber_ - 1);
    ClearLocalScreen();
    if (answer != kDriverPresent) commMode = 1;
  }
  std::string error;
  std::unique_ptr<LinePort> port =
      platform_.lines.Open(commMode == -1 ? 0 : portNumber_, commMode, error);
  if (!port) {
    commMode_ = commMode;
    ReportOpenFailure(error);
  }
  port_ = std::move(port);
  if (commMode == -1) return;
  if (commMode == 0) ClearLocalScreen();
  port_->SetCarrierWatch(true);
  if (commMode == 0) text_[TextEntry::BaudText] += kDriverSuffix;
}

// A line that cannot be opened leaves no caller to serve: the reason goes to standard error
// and onto the title row of the status area (the status line below it gets the exit message).
void Door::ReportOpenFailure(const std::string& error) {
  std::cerr << error << '\n';
  std::cerr.flush();
  WriteCentredRow(TextScreen::kRows - 1, error, StatusAttribute());
  DoorExit();
}

void Door::DoorExit() {
  if (emulationMode_ != 0) DoorPrintNoPoll(kColourReset);
  if (localMode_ != 0) {
    ClearLocalScreen();
  } else {
    DoorStatusMessage(text_[TextEntry::ReturningText]);
  }
  // Closing sends what the line still holds.
  if (commMode_ == 0 || commMode_ == 1) port_->Close();
  if (multitaskerShadow_) platform_.multitasker.StopShadowing();
  platform_.display.Present(screen_);
  platform_.end.End(0);
  // The program end never comes back; should one ever return, the door must not carry on.
  std::abort();
}

void Door::DoorSendRemote(std::string_view text) { port_->SendText(text); }

void Door::DoorSendBell() { DoorSendRemote(kitBell_); }

}  // namespace pollwright
