// PC attributes on terminals with fewer colours: 8-colour terminals show bright as bold and
// give their 64 pairs to the 64 colour combinations (grey on black as the terminal's own
// default); terminals without colour show bright as bold and a background as reverse.
#include <cstdlib>

#include "console/console_fixture.h"

namespace pollwright::testing {
namespace {

struct Shown {
  std::uint8_t attribute;
  int foreground;
  int background;
  bool bold;
  bool reverse;
  bool blink;
};

struct TerminalCase {
  const char* type;
  std::vector<Shown> cells;
};

const TerminalCase kTerminals[] = {
    {"linux",
     {
         {0x07, -1, -1, false, false, false},  // the terminal's default pair
         {0x00, 0, 0, false, false, false},
         {0x08, 0, 0, true, false, false},
         {0x0C, 1, 0, true, false, false},
         {0x1E, 3, 4, true, false, false},
         {0x70, 0, 7, false, false, false},
         {0x87, -1, -1, false, false, true},
         {0x4F, 7, 1, true, false, false},
     }},
    {"vt100",
     {
         {0x07, -1, -1, false, false, false},
         {0x0F, -1, -1, true, false, false},
         {0x70, -1, -1, false, true, false},
         {0x1E, -1, -1, true, true, false},
         {0x87, -1, -1, false, false, true},
     }},
};

TEST(ConsoleColours, FewerColoursStillShowEveryAttributeApart) {
  for (const TerminalCase& terminalCase : kTerminals) {
    SCOPED_TRACE(terminalCase.type);
    setenv("TERM", terminalCase.type, 1);
    ConsoleTerminal terminal;
    std::string error;
    const auto console = CursesConsole::Open(terminal.DevicePath(), error);
    ASSERT_TRUE(console) << error;
    TextScreen screen;
    for (std::size_t i = 0; i < terminalCase.cells.size(); ++i) {
      screen.Set(3, 2 * static_cast<int>(i) + 1, Cell{'#', terminalCase.cells[i].attribute});
    }
    screen.Set(3, 79, Cell{'$', 0x07});
    console->Present(screen);
    ASSERT_TRUE(
        terminal.WaitFor([](const EmulatedScreen& s) { return s.At(3, 79).codePoint == U'$'; }));
    terminal.With([&](const EmulatedScreen& s) {
      for (std::size_t i = 0; i < terminalCase.cells.size(); ++i) {
        const Shown& want = terminalCase.cells[i];
        const EmulatedCell seen = s.At(3, 2 * static_cast<int>(i) + 1);
        SCOPED_TRACE("attribute " + std::to_string(want.attribute));
        EXPECT_EQ(seen.codePoint, U'#');
        EXPECT_EQ(seen.foreground, want.foreground);
        EXPECT_EQ(seen.background, want.background);
        EXPECT_EQ(seen.bold, want.bold);
        EXPECT_EQ(seen.reverse, want.reverse);
        EXPECT_EQ(seen.blink, want.blink);
      }
      return 0;
    });
    console->Close();
  }
}

}  // namespace
}  // namespace pollwright::testing
