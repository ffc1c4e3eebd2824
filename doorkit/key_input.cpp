// Key input: the caller's bytes and the sysop's keys merged into one stream of key texts
// (local keyboard first), the blocking reads with the inactivity warning and time-out, and
// the flush of pending input.
#include "doorkit/door.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pollwright {
namespace {

// The warning comes this many seconds before the time-out.
constexpr std::int32_t kIdleWarningLead = 30;
// Pause between the time-out message and the hang-up, in ticks.
constexpr int kIdleTimeoutPauseTicks = 54;

}  // namespace

std::string Door::DoorInkey() {
  DoorPoll(0);
  DoorSysopKeys();
  std::string key = platform_.keyboard.LocalKeyText();
  if (!key.empty()) {
    lastKeySecond_ = DoorSecond();
    return key;
  }
  if (port_->DataWaiting()) {
    lastKeySecond_ = DoorSecond();
    return std::string(1, static_cast<char>(port_->ReadByte()));
  }
  return {};
}

std::int16_t Door::DoorKeyWaiting() {
  DoorSysopKeys();
  // A local session's closed line never has a byte waiting.
  const bool remote = port_->DataWaiting();
  const bool local = platform_.keyboard.LocalKeyWaiting();
  if (local) return -1;
  return remote ? 1 : 0;
}

std::int16_t Door::DoorWaitKey() {
  idleStartSecond_ = DoorSecond();
  bool warned = false;
  for (;;) {
    const std::int16_t waiting = DoorKeyWaiting();
    if (waiting != 0) return waiting;
    const std::int32_t second = DoorSecond();
    std::int32_t now = second;
    DoorPoll(0);
    // Across midnight the count restarts; a clock set back a little is no new day (and must
    // not count as a day of idleness).
    if (PassedMidnight(idleStartSecond_, now)) {
      now += kDoorSecondsPerDay;
    } else if (now < idleStartSecond_) {
      idleStartSecond_ = now;
    }
    const std::int32_t idle = now - idleStartSecond_;
    if (idle > idleLimit_ - kIdleWarningLead && !warned) {
      DoorSendBell();
      DoorPrintLine(text_[TextEntry::IdleWarningText]);
      warned = true;
    }
    if (idle > idleLimit_) {
      DoorPrintLine(text_[TextEntry::IdleTimeoutText]);
      WaitTicks(kIdleTimeoutPauseTicks);
      DoorHangUp();
      DoorExit();
    }
    const std::int32_t nextIdleStep = warned ? idleLimit_ + 1 : idleLimit_ - kIdleWarningLead + 1;
    WaitForInput(std::min(TimeChangeTick(), WakeTickAfter(second, nextIdleStep - idle)));
  }
}

std::string Door::DoorGetKey() {
  DoorPoll(0);
  for (;;) {
    DoorWaitKey();
    std::string key = DoorInkey();
    if (!key.empty()) return key;
  }
}

std::string Door::DoorWaitAnyKey() {
  for (;;) {
    std::string key = DoorInkey();
    if (!key.empty()) return key;
    WaitForInput(TimeChangeTick());
  }
}

void Door::DoorFlushInput() {
  port_->PurgeInput();
  while (!platform_.keyboard.LocalKeyText().empty()) {
  }
}

}  // namespace pollwright
