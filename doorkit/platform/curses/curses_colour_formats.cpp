// Building and checking a counting colour format: each run of colours (0-7, and 8 up) is one
// fixed text around a single character that is the colour plus a constant; and putting it in
// the place of the terminal's own.
#include "doorkit/platform/curses/curses_colour_formats.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace pollwright {
namespace {

// Colours first to last - 1 written as `prefix`, the character colour + `offset`, `suffix`.
struct CountingRun {
  std::string prefix;
  int offset = 0;
  std::string suffix;
};

std::string Expanded(const char* format, int colour) {
  const char* text = tiparm(format, colour);
  return text != nullptr ? std::string(text) : std::string();
}

std::optional<CountingRun> FindRun(const std::vector<std::string>& sequences, int first, int last) {
  if (last - first < 2) return std::nullopt;
  const std::string& base = sequences[static_cast<std::size_t>(first)];
  const std::string& next = sequences[static_cast<std::size_t>(first) + 1];
  if (base.empty() || next.size() != base.size()) return std::nullopt;
  std::size_t at = 0;
  while (at < base.size() && base[at] == next[at]) ++at;
  if (at == base.size()) return std::nullopt;
  for (int colour = first; colour < last; ++colour) {
    std::string expected = base;
    expected[at] = static_cast<char>(static_cast<unsigned char>(base[at]) + (colour - first));
    if (sequences[static_cast<std::size_t>(colour)] != expected) return std::nullopt;
  }
  const int offset = static_cast<unsigned char>(base[at]) - first;
  if (offset <= 0) return std::nullopt;
  return CountingRun{base.substr(0, at), offset, base.substr(at + 1)};
}

// Text written as itself: only "%" needs doubling in a format.
std::string Literal(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string Constant(int value) { return "%{" + std::to_string(value) + "}"; }

std::string RunFormat(const CountingRun& run) {
  return Literal(run.prefix) + "%p1" + Constant(run.offset) + "%+%c" + Literal(run.suffix);
}

// Two runs with one suffix (colours 0-7 and 8 up): the text they share is written once and
// only the rest of each prefix and the offset are chosen by the colour, as ncurses' cost
// follows the length of a format.
std::string TwoRunFormat(const CountingRun& low, const CountingRun& high) {
  if (low.suffix != high.suffix) return {};
  std::size_t shared = 0;
  while (shared < low.prefix.size() && shared < high.prefix.size() &&
         low.prefix[shared] == high.prefix[shared]) {
    ++shared;
  }
  return Literal(low.prefix.substr(0, shared)) + "%?%p1%{8}%<%t" +
         Literal(low.prefix.substr(shared)) + Constant(low.offset) + "%e" +
         Literal(high.prefix.substr(shared)) + Constant(high.offset) + "%;%p1%+%c" +
         Literal(low.suffix);
}

bool Given(const char* text) {
  return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

// Whether another string capability's text overlaps `format`'s, so that rewriting it in
// place would change that capability too.
bool SharesItsText(const char* format) {
  const auto start = reinterpret_cast<std::uintptr_t>(format);
  const std::uintptr_t end = start + std::strlen(format);
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const char* other = tigetstr(strnames[i]);
    if (!Given(other) || other == format) continue;
    const auto otherStart = reinterpret_cast<std::uintptr_t>(other);
    if (otherStart <= end && start <= otherStart + std::strlen(other)) return true;
  }
  return false;
}

void UseCountingFormat(const char* name, int colours) {
  char* format = tigetstr(name);
  if (!Given(format)) return;
  const std::string counting = CountingColourFormat(format, colours);
  if (counting.empty() || counting.size() > std::strlen(format) || SharesItsText(format)) return;
  std::memcpy(format, counting.c_str(), counting.size() + 1);
}

}  // namespace

void UseCountingColourFormats(int foregrounds, int backgrounds) {
  UseCountingFormat("setaf", foregrounds);
  UseCountingFormat("setab", backgrounds);
}

std::string CountingColourFormat(const char* format, int colours) {
  if (!Given(format) || colours < 2) return {};
  std::vector<std::string> sequences;
  sequences.reserve(static_cast<std::size_t>(colours));
  for (int colour = 0; colour < colours; ++colour) sequences.push_back(Expanded(format, colour));
  const int low = std::min(colours, 8);
  const std::optional<CountingRun> lowRun = FindRun(sequences, 0, low);
  if (!lowRun) return {};
  std::string counting = RunFormat(*lowRun);
  if (colours > low) {
    const std::optional<CountingRun> highRun = FindRun(sequences, low, colours);
    if (!highRun) return {};
    counting = TwoRunFormat(*lowRun, *highRun);
  }
  if (counting.empty()) return {};
  for (int colour = 0; colour < colours; ++colour) {
    if (Expanded(counting.c_str(), colour) != sequences[static_cast<std::size_t>(colour)]) {
      return {};
    }
  }
  return counting;
}

}  // namespace pollwright
