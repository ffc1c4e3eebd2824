// AVATAR pattern repeats: the streaming expansion of ^V ^Y groups and the loop that feeds it
// to the interpreter.
#include "doorkit/screen/avatar_repeat.h"

#include <utility>

#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

void RepeatFeeder::Start(std::string_view pattern, int count) {
  if (pattern.empty() || count <= 0) return;
  Push(Frame{std::string(pattern), count, 0, true});
}

void RepeatFeeder::NewBudget() {
  scanned_ = 0;
  cutOff_ = false;
}

bool RepeatFeeder::Next(std::uint8_t& byte) {
  while (!frames_.empty()) {
    if (!Pull(byte)) {
      if (frames_.empty()) return false;
      FinishCopy();
      continue;
    }
    if (byte != kCtrlV) return true;
    switch (MatchRepeat()) {
      case Match::Expanded:
        continue;
      case Match::PassOn:
        return true;
      case Match::CutOff:
        return false;
    }
  }
  return false;
}

// The next byte of the current copy of the innermost pattern; false at the end of that copy
// or when the bound is reached (then nothing is open any more).
bool RepeatFeeder::Pull(std::uint8_t& byte) {
  while (!frames_.empty()) {
    Frame& top = frames_.back();
    if (top.position < top.text.size()) {
      if (++scanned_ > budget_) {
        Abandon();
        return false;
      }
      byte = static_cast<std::uint8_t>(top.text[top.position++]);
      return true;
    }
    if (top.pattern) return false;
    FinishCopy();
  }
  return false;
}

// A ^V has just been taken: checks whether ^Y, a length k, k bytes and a count follow. If so
// they are consumed and their expansion goes on top, to be scanned next; if not, the bytes
// looked at go back in front of the rest and the ^V passes on.
RepeatFeeder::Match RepeatFeeder::MatchRepeat() {
  candidate_.clear();
  auto take = [this] {
    std::uint8_t next = 0;
    if (!Pull(next)) return false;
    candidate_.push_back(static_cast<char>(next));
    return true;
  };
  if (!take() || static_cast<std::uint8_t>(candidate_[0]) != kCtrlY || !take()) {
    return PushBackCandidate();
  }
  const std::size_t length = static_cast<std::uint8_t>(candidate_[1]);
  while (candidate_.size() < length + 3) {
    if (!take()) return PushBackCandidate();
  }
  const int count = static_cast<std::uint8_t>(candidate_[length + 2]);
  if (length == 0 || count == 0) return Match::Expanded;
  return Push(Frame{candidate_.substr(2, length), count, 0, false}) ? Match::Expanded
                                                                    : Match::CutOff;
}

RepeatFeeder::Match RepeatFeeder::PushBackCandidate() {
  if (frames_.empty()) return Match::CutOff;
  if (candidate_.empty()) return Match::PassOn;
  return Push(Frame{candidate_, 1, 0, false}) ? Match::PassOn : Match::CutOff;
}

bool RepeatFeeder::Push(Frame frame) {
  if (frames_.size() >= kMaxOpen) {
    Abandon();
    return false;
  }
  frames_.push_back(std::move(frame));
  return true;
}

// The top frame is at the end of one copy: the next copy, or the frame is done.
void RepeatFeeder::FinishCopy() {
  Frame& top = frames_.back();
  if (--top.repeatsLeft > 0) {
    top.position = 0;
    return;
  }
  frames_.pop_back();
}

void RepeatFeeder::Abandon() {
  frames_.clear();
  cutOff_ = true;
}

void LocalScreen::RepeatPattern(std::string_view pattern, int count) {
  repeats_.Start(pattern, count);
}

// Repeats started while feeding go on top of the feeder's stack, so this loop also runs them;
// nothing here recurses.
void LocalScreen::FeedRepeats() {
  repeats_.NewBudget();
  std::uint8_t byte = 0;
  while (repeats_.Next(byte)) Interpret(byte);
}

}  // namespace pollwright
