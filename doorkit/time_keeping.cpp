// The caller's time limit: the clock set-up, the routine time check with the minutes field of
// the status line, the low-time warning and the end of a call whose time is used up.
#include "doorkit/door.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr int kMinutesRow = 25;
constexpr int kMinutesColumn = 72;
constexpr int kExceededColumn = 70;
// What the minutes field shows while the time is not counted (any count of minutes is more).
constexpr std::int64_t kPausedShown = std::numeric_limits<std::int64_t>::min() + 1;

}  // namespace

void Door::DoorTimeSetup() {
  const std::int64_t minutes = TextToInteger(text_[TextEntry::MinutesLeft]);
  // A drop file that gives more minutes than the count holds gets the most it can hold
  // rather than a limit that wraps round to a negative one.
  timeLimit_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      minutes * kSecondsPerMinute, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
  const std::int32_t now = DoorSecond();
  startSecond_ = now - 1;
  lastPollSecond_ = now;
  lastKeySecond_ = now;
  midnightSeconds_ = 0;
  lastTimeCheck_ = TimeCheck{};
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
  if (mode == 0) {
    RoutineTimeCheck(tick);
    return;
  }
  ElapsedSeconds(static_cast<std::int32_t>(tick / kTicksPerSecond));
  if (mode == 1) DrawStatusFields();
}

void Door::RoutineTimeCheck(std::uint32_t tick) {
  // The time check runs after every print, mostly within the tick of the last one: with the
  // same count and nothing else it looks at changed, it would find and do what it did then.
  if (!TimeCheckDue(tick)) return;
  const std::int32_t elapsed = ElapsedSeconds(static_cast<std::int32_t>(tick / kTicksPerSecond));
  const std::int64_t wide = static_cast<std::int64_t>(timeLimit_) - elapsed;
  const std::int32_t left = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  WriteMinutesField(left);
  timeCheckSecond_ = static_cast<std::int32_t>(tick / kTicksPerSecond);
  timeCheckLeft_ = left;
  PresentIfDue(tick);
  if (left <= 0) DoorTimeOut();

  const std::int16_t lowTime = settings_[SettingEntry::LowTimeSeconds];
  if (lowTime > left && !lowTimeWarned_ && lowTime > 0) {
    DoorSendBell();
    DoorPrintNoPoll(kitLineEnd_ + text_[TextEntry::LowTimeWarningText] + kitLineEnd_);
    lowTimeWarned_ = true;
  }
  lastTimeCheck_ = CurrentTimeCheck(tick);
}

bool Door::TimeCheckDue(std::uint32_t tick) const {
  return CurrentTimeCheck(tick) != lastTimeCheck_;
}

Door::TimeCheck Door::CurrentTimeCheck(std::uint32_t tick) const {
  return {tick, lastPollSecond_, lastPresentTick_, startSecond_,
          screen_.RowGeneration(kMinutesRow)};
}

std::uint32_t Door::TimeChangeTick() const {
  return WakeTickAfter(timeCheckSecond_, SecondsUntilTimeChange(timeCheckLeft_));
}

std::int32_t Door::SecondsUntilTimeChange(std::int32_t secondsLeft) const {
  // The time-out comes when nothing is left.
  std::int32_t ahead = std::max(secondsLeft, 1);
  // The minutes shown, secondsLeft / 60 + 1, drop when the count passes below a multiple of 60.
  if (settings_[SettingEntry::StatusLineOn] != 0 && settings_[SettingEntry::TimeCounting] == 1 &&
      secondsLeft > 0) {
    ahead = std::min(ahead, secondsLeft % kSecondsPerMinute + 1);
  }
  const std::int16_t lowTime = settings_[SettingEntry::LowTimeSeconds];
  if (!lowTimeWarned_ && lowTime > 0 && secondsLeft >= lowTime) {
    ahead = std::min(ahead, secondsLeft - lowTime + 1);
  }
  return ahead;
}

// Runs after every print: the field is formatted again only when what it shows changes, and
// written again only then or when something else has written over its row.
void Door::WriteMinutesField(std::int32_t secondsLeft) {
  minutesShown_ = secondsLeft / kSecondsPerMinute + 1;
  if (settings_[SettingEntry::StatusLineOn] == 0) return;
  const bool counting = settings_[SettingEntry::TimeCounting] == 1;
  const std::int64_t shown = counting ? secondsLeft / kSecondsPerMinute + 1 : kPausedShown;
  if (shown == minutesFormatted_ && screen_.RowGeneration(kMinutesRow) == minutesFieldRow_) return;
  if (shown != minutesFormatted_) {
    minutesFormatted_ = shown;
    if (!counting) {
      minutesField_ = text_[TextEntry::PausedText];
    } else {
      std::array<char, 24> number{};
      char* end = number.data();
      if (shown >= 0) *end++ = ' ';
      end = std::to_chars(end, number.data() + number.size(), shown).ptr;
      minutesField_.assign(number.data(), end);
      minutesField_ += text_[TextEntry::MinutesSuffixText];
    }
  }
  screen_.WriteCells(kMinutesRow, kMinutesColumn, minutesField_, StatusAttribute());
  minutesFieldRow_ = screen_.RowGeneration(kMinutesRow);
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
