// A curses console opened on an emulated sysop's terminal, for the console tests; and what
// the console is expected to show for a TextScreen.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/console_terminal.h"
#include "doorkit/platform/curses/curses_console.h"
#include "doorkit/screen/text_screen.h"
#include "support/wait_until.h"

namespace pollwright::testing {

// The modes a login shell leaves its terminal in, so that a console's changes show.
inline termios ShellModes(int descriptor) {
  termios modes{};
  tcgetattr(descriptor, &modes);
  modes.c_iflag = ICRNL | IXON | BRKINT;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_cflag = (modes.c_cflag & CBAUD) | CS8 | CREAD | HUPCL;
  modes.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    found = ShellModes(terminal.Slave());
    tcsetattr(terminal.Slave(), TCSANOW, &found);
    std::string error;
    console = CursesConsole::Open(terminal.DevicePath(), error);
    ASSERT_TRUE(console) << error;
  }

  termios Modes() {
    termios now{};
    tcgetattr(terminal.Slave(), &now);
    return now;
  }

  // Waits, with a bound, for the console to have a key (blocking on its descriptor).
  bool WaitForKey() {
    return WaitUntil([&] { return console->LocalKeyWaiting(); },
                     [&] {
                       pollfd ready{console->Descriptor(), POLLIN, 0};
                       poll(&ready, 1, 20);
                     },
                     std::chrono::seconds(5));
  }

  ConsoleTerminal terminal;  // outlives the console, so the console's last bytes are read
  termios found{};
  std::unique_ptr<CursesConsole> console;
};

// One cell as the sysop's terminal should show it. A foreground of -3 is not checked (the
// foreground of a blank cannot be seen).
struct ExpectedCell {
  int row;
  int column;
  char32_t codePoint;
  int foreground;
  int background;
  bool blink;
};

// Terminal palette index of a PC colour (PC order: black, blue, green, cyan, red, ...).
inline int PaletteOf(int pcColour) {
  constexpr int kPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPalette[pcColour & 7] + (pcColour & 8);
}

inline ExpectedCell Expect(int row, int column, char32_t codePoint, std::uint8_t attribute) {
  return {row,
          column,
          codePoint,
          PaletteOf(attribute & 0x0F),
          PaletteOf((attribute >> 4) & 7),
          (attribute & 0x80) != 0};
}

inline std::string CodePointText(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

// The first few differences between the emulated screen and `expected`; empty when none.
inline std::string Differences(const EmulatedScreen& screen,
                               const std::vector<ExpectedCell>& expected) {
  std::string out;
  int shown = 0;
  for (const ExpectedCell& e : expected) {
    const EmulatedCell seen = screen.At(e.row, e.column);
    const bool same =
        seen.codePoint == e.codePoint && (e.foreground == -3 || seen.foreground == e.foreground) &&
        seen.background == e.background && seen.blink == e.blink && !seen.bold && !seen.reverse;
    if (same) continue;
    if (++shown > 8) break;
    out += "(" + std::to_string(e.row) + "," + std::to_string(e.column) + ") expected " +
           CodePointText(e.codePoint) + " fg " + std::to_string(e.foreground) + " bg " +
           std::to_string(e.background) + (e.blink ? " blink" : "") + ", shown " +
           CodePointText(seen.codePoint) + " fg " + std::to_string(seen.foreground) + " bg " +
           std::to_string(seen.background) + (seen.blink ? " blink" : "") +
           (seen.bold ? " bold" : "") + (seen.reverse ? " reverse" : "") + "\n";
  }
  return out;
}

}  // namespace pollwright::testing
