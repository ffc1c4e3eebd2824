// RepeatFeeder: the byte source behind AVATAR pattern repeats (^V ^Y length pattern count).
//
// A pattern is expanded by rewriting: wherever ^V ^Y, a length byte k, k bytes and a count
// byte m stand in it, those 4 + k bytes become the k bytes repeated m times, and the scan goes
// on from the first byte of that replacement, so repeats nested in a pattern (or formed by the
// replacement and what follows it) are expanded too. The expanded pattern is then fed to the
// interpreter count times. A ^V that does not begin a complete ^V ^Y group (a lone ^V, or a
// nested repeat cut short by the end of the pattern) passes on unchanged, as any other byte.
//
// Nothing is materialised: the expansion is streamed from a stack of open repeats, one byte
// at a time, without recursion. A repeat started while another one is being fed (its bytes
// formed by the fed bytes themselves) goes on top of the stack and is fed to its end before
// the outer one continues, exactly as a nested call would.
//
// Bound. Nested repeats multiply (255 x 255 x 255 ... bytes), and a pattern can even rewrite
// into a copy of itself and never end. So the work is bounded: the bytes scanned while feeding
// the repeats started by one interpreted byte are limited to a budget (4 Mi by default), and
// at most kMaxOpen repeats may be open at once. When either limit is reached every open
// repeat is dropped at once: the screen then shows the first part of the expansion, as if the
// rest had never been sent, and the interpreter is in whatever state that part left it.
// Within the bound the screen is exactly that of the full expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pollwright {

class RepeatFeeder {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 22;
  static constexpr std::size_t kMaxOpen = 1024;

  explicit RepeatFeeder(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // Opens a repeat of `pattern`, `count` times, on top of any repeat being fed.
  void Start(std::string_view pattern, int count);
  bool Active() const { return !frames_.empty(); }

  // Begins a new budget; the interpreter calls it before it feeds the repeats that one byte
  // from outside started.
  void NewBudget();
  // The next byte of the innermost open repeat; false when all repeats are done or dropped.
  bool Next(std::uint8_t& byte);
  // Whether the repeats fed since NewBudget were cut off by the bound.
  bool CutOff() const { return cutOff_; }

 private:
  // A text repeated `repeatsLeft` more times (the current time included). A pattern frame is
  // the bottom of one repeat: the scan never looks past the end of one copy of it.
  struct Frame {
    std::string text;
    int repeatsLeft;
    std::size_t position;
    bool pattern;
  };
  enum class Match : std::uint8_t { Expanded, PassOn, CutOff };

  bool Pull(std::uint8_t& byte);
  Match MatchRepeat();
  Match PushBackCandidate();
  bool Push(Frame frame);
  void FinishCopy();
  void Abandon();

  std::vector<Frame> frames_;
  std::string candidate_;  // the bytes after a ^V while it is checked for a complete group
  std::size_t budget_;
  std::size_t scanned_ = 0;
  bool cutOff_ = false;
};

}  // namespace pollwright
