// The caller's time limit: the clock set-up, the routine time check with the minutes field of
// the status line, the low-time warning and the end of a call whose time is used up.
#include "doorkit/door.h"

#include <algorithm>
#include <limits>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr int kMinutesRow = 25;
constexpr int kMinutesColumn = 72;
constexpr int kExceededColumn = 70;

}  // namespace

void Door::DoorTimeSetup() {
  const std::int64_t minutes = TextToInteger(text_[TextEntry::MinutesLeft]);
  // A drop file that gives more minutes than the count holds gets the most it can hold
  // rather than a limit that wraps round to a negative one.
  timeLimit_ = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(minutes * kSecondsPerMinute, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  const std::int32_t now = DoorSecond();
  startSecond_ = now - 1;
  lastPollSecond_ = now;
  lastKeySecond_ = now;
  midnightSeconds_ = 0;
}

// The count restarts at midnight, which is told from a clock set back by `PassedMidnight`.
// The sysop's time keys move `StartSecond`, so a start pushed past the present means more
// time left, never a midnight.
std::int32_t Door::ElapsedSeconds(std::int32_t now) {
  if (PassedMidnight(lastPollSecond_, now)) midnightSeconds_ += kDoorSecondsPerDay;
  lastPollSecond_ = now;
  return now + midnightSeconds_ - startSecond_;
}

void Door::DoorPoll(int mode) {
  const std::uint32_t tick = platform_.clock.ReadTickCount();
  const std::int32_t elapsed = ElapsedSeconds(static_cast<std::int32_t>(tick / kTicksPerSecond));
  if (mode == 1) {
    DrawStatusFields();
    return;
  }
  if (mode != 0) return;

  const std::int64_t wide = static_cast<std::int64_t>(timeLimit_) - elapsed;
  const std::int32_t left = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  WriteMinutesField(left);
  PresentIfDue(tick);
  if (left <= 0) DoorTimeOut();

  const std::int16_t lowTime = settings_[SettingEntry::LowTimeSeconds];
  if (lowTime > left && !lowTimeWarned_ && lowTime > 0) {
    DoorSendBell();
    DoorPrintNoPoll(kitLineEnd_ + text_[TextEntry::LowTimeWarningText] + kitLineEnd_);
    lowTimeWarned_ = true;
  }
}

void Door::WriteMinutesField(std::int32_t secondsLeft) {
  minutesShown_ = secondsLeft / kSecondsPerMinute + 1;
  if (settings_[SettingEntry::StatusLineOn] == 0) return;
  std::string field;
  if (settings_[SettingEntry::TimeCounting] == 1) {
    field = (minutesShown_ >= 0 ? " " : "") + std::to_string(minutesShown_) +
            text_[TextEntry::MinutesSuffixText];
  } else {
    field = text_[TextEntry::PausedText];
  }
  screen_.WriteCells(kMinutesRow, kMinutesColumn, field, StatusAttribute());
}

void Door::DoorTimeOut() {
  screen_.WriteCells(lastTextRow_ + 1, kExceededColumn, text_[TextEntry::ExceededText],
                     StatusAttribute());
  DoorSendBell();
  DoorPrintNoPoll(text_[TextEntry::TimeExceededText]);
  DoorHangUp();
  DoorExit();
}

}  // namespace pollwright
