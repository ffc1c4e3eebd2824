// Counting colour formats: for every colour the console uses they write exactly the bytes of
// the terminal description's own format, they fit in its place where the common
// descriptions have long formats, and formats of any other form are left as they are.
#include "doorkit/platform/curses/curses_colour_formats.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstring>
#include <string>

namespace pollwright::testing {
namespace {

std::string Expanded(const char* format, int colour) {
  const char* text = tiparm(format, colour);
  return text != nullptr ? text : "(none)";
}

struct FormatCase {
  const char* what;
  const char* format;
  int colours;
  bool counts;
  bool mustFit;  // no longer than the description's own, so that it can take its place
};

const FormatCase kFormats[] = {
    {"xterm-256color setaf, 16 colours",
     "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 16, true, true},
    {"xterm-256color setaf, 8 colours",
     "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 8, true, true},
    {"xterm-256color setab", "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
     8, true, true},
    {"linux setaf", "\x1b[3%p1%dm", 8, true, false},
    {"bright as a longer prefix", "\x1b[%?%p1%{8}%<%t3%p1%d%e1;3%p1%{8}%-%d%;m", 16, true, false},
    {"a percent sign in the sequence", "%%%p1%d;", 8, true, false},
    {"two digits from colour 10", "\x1b[38;5;%p1%dm", 16, false, false},
    {"bright with another suffix", "\x1b[3%?%p1%{8}%<%t%p1%dm%e%p1%{8}%-%d;1m%;", 16, false, false},
    {"one sequence for every colour", "\x1b[7m", 8, false, false},
    {"counting down", "\x1b[3%{7}%p1%-%dm", 8, false, false},
};

TEST(CountingColourFormats, WriteTheDescriptionsBytesForEveryColourUsed) {
  for (const FormatCase& formatCase : kFormats) {
    SCOPED_TRACE(formatCase.what);
    const std::string counting = CountingColourFormat(formatCase.format, formatCase.colours);
    EXPECT_EQ(!counting.empty(), formatCase.counts) << counting;
    if (counting.empty()) continue;
    for (int colour = 0; colour < formatCase.colours; ++colour) {
      EXPECT_EQ(Expanded(counting.c_str(), colour), Expanded(formatCase.format, colour))
          << "colour " << colour << " with " << counting;
    }
    if (formatCase.mustFit) {
      EXPECT_LE(counting.size(), std::strlen(formatCase.format));
    }
  }
}

TEST(CountingColourFormats, AbsentCapabilitiesHaveNone) {
  EXPECT_EQ(CountingColourFormat(nullptr, 8), "");
  EXPECT_EQ(CountingColourFormat(reinterpret_cast<const char*>(-1), 8), "");
}

}  // namespace
}  // namespace pollwright::testing
