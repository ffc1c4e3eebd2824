// The sysop's hot keys and the carrier watch, polled inside every key read and wait; the
// hang-up and the end of a call whose carrier is gone.
#include "doorkit/door.h"

namespace pollwright {
namespace {

// Alt keys as ReadLocalKey gives them: minus the PC scan code.
constexpr int kAltR = -19;
constexpr int kAltX = -45;
constexpr int kAltH = -35;
constexpr int kAltJ = -36;
constexpr int kAltC = -46;
constexpr int kAltMinus = -130;
constexpr int kAltEquals = -131;

}  // namespace

void Door::DoorSysopKeys() {
  // A hang-up or terminate request from the system ends the call as a lost carrier does,
  // local session or not.
  const bool carrierGone = (settings_[SettingEntry::CarrierWatch] == 1 && port_->CarrierLost()) ||
                           platform_.termination.Requested();
  if (platform_.keyboard.AltKeyDown() && !inShell_) {
    ActOnSysopKey(platform_.keyboard.ReadLocalKey());
  }
  if (carrierGone) DoorCarrierLost();
}

void Door::ActOnSysopKey(int key) {
  const bool exitKeys = settings_[SettingEntry::SysopExitKeys] == 1;
  const bool timeKeys =
      settings_[SettingEntry::SysopTimeKeys] == 1 && settings_[SettingEntry::TimeCounting] != 0;
  switch (key) {
    case kAltR:
    case kAltX:
      if (exitKeys) DoorExit();
      return;
    case kAltH:
      DoorHangUp();
      DoorExit();
    case kAltJ:
      RunShell();
      return;
    case kAltMinus:
      if (timeKeys) startSecond_ -= kSecondsPerMinute;
      return;
    case kAltEquals:
      if (!timeKeys) return;
      startSecond_ += kSecondsPerMinute;
      // The caller has more time again, so the low-time warning may come again once the
      // time left falls below the threshold.
      lowTimeWarned_ = false;
      return;
    case kAltC:
      if (settings_[SettingEntry::InChat] == 0) DoorChat();
      return;
    default:
      // Any other key typed with Alt (or no key at all) is discarded.
      return;
  }
}

void Door::DoorHangUp() {
  DoorStatusMessage(text_[TextEntry::HangUpText]);
  if (LocalMode()) return;
  port_->SetDtr(false);
  WaitTicks(settings_[SettingEntry::HangUpTicks]);
  port_->SetDtr(true);
}

void Door::DoorCarrierLost() {
  DoorStatusMessage(text_[TextEntry::NoCarrierText]);
  WaitTicks(settings_[SettingEntry::NoCarrierTicks]);
  DoorExit();
}

}  // namespace pollwright
