// Handing the console's terminal to a shell and taking it back, and closing it: the modes,
// screen, colours and cursor the terminal had come back.
#include <unistd.h>

#include "console/console_fixture.h"

namespace pollwright::testing {
namespace {

TextScreen MarkedScreen() {
  TextScreen screen;
  screen.WriteCells(1, 1, "Pollwright console", 0x1F);
  screen.WriteCells(24, 1, "status row", 0x70);
  screen.SetVisibleCursor(5, 10);
  return screen;
}

bool ShowsMarkedScreen(const EmulatedScreen& s) {
  return s.At(1, 1).codePoint == U'P' && s.At(1, 18).codePoint == U'e' &&
         s.At(1, 1).background == 4 && s.At(24, 1).codePoint == U's' &&
         s.At(24, 1).background == 7 && s.CursorRow() == 5 && s.CursorColumn() == 10;
}

TEST_F(ConsoleTest, ShellGetsTheTerminalAsFoundAndResumeRedrawsEverything) {
  const TextScreen screen = MarkedScreen();
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor(ShowsMarkedScreen));
  EXPECT_FALSE(SameModes(Modes(), found)) << "the console runs the terminal raw";
  EXPECT_EQ(Modes().c_oflag & OPOST, 0u) << "the console's output is not processed";

  console->Suspend();
  EXPECT_TRUE(SameModes(Modes(), found));
  EXPECT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) { return !s.AltScreen(); }));

  // The shell draws over the terminal while the door waits.
  const std::string shell = "\x1b[H\x1b[2J\x1b[44mshell output\x1b[m\r\n";
  ASSERT_EQ(write(terminal.Slave(), shell.data(), shell.size()),
            static_cast<ssize_t>(shell.size()));
  ASSERT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) {
    return s.At(1, 1).codePoint == U's' && s.At(1, 7).codePoint == U'o';
  }));

  console->Resume();
  console->Present(screen);  // unchanged since before the shell: drawn whole all the same
  EXPECT_TRUE(terminal.WaitFor(
      [](const EmulatedScreen& s) { return ShowsMarkedScreen(s) && s.AltScreen(); }));
  EXPECT_FALSE(SameModes(Modes(), found));
  EXPECT_EQ(Modes().c_oflag & OPOST, 0u);

  terminal.Type("k");
  ASSERT_TRUE(WaitForKey());
  EXPECT_EQ(console->LocalKeyText(), "k");
}

TEST_F(ConsoleTest, CloseRestoresTheTerminalAsFound) {
  TextScreen screen = MarkedScreen();
  screen.WriteCells(2, 1, "blinking", 0x8E);
  console->Present(screen);
  ASSERT_TRUE(terminal.WaitFor(ShowsMarkedScreen));

  console->Close();
  EXPECT_TRUE(SameModes(Modes(), found));
  EXPECT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) {
    return !s.AltScreen() && s.CursorVisible() && s.PenIsDefault();
  }));
  EXPECT_EQ(console->Descriptor(), -1);

  // Closed is closed: again, or from an exit handler after the door's own end, is harmless.
  console->Close();
  screen.WriteCells(3, 1, "late", 0x07);
  const std::size_t before = terminal.BytesReceived();
  console->Present(screen);
  console->Suspend();
  console->Resume();
  EXPECT_FALSE(console->LocalKeyWaiting());
  EXPECT_EQ(console->ReadLocalKey(), 0);
  EXPECT_EQ(terminal.BytesReceived(), before);
  EXPECT_TRUE(SameModes(Modes(), found));
}

TEST_F(ConsoleTest, CloseWhileSuspendedStillRestores) {
  console->Present(MarkedScreen());
  ASSERT_TRUE(terminal.WaitFor(ShowsMarkedScreen));
  console->Suspend();
  console->Close();
  EXPECT_TRUE(SameModes(Modes(), found));
  EXPECT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) { return !s.AltScreen(); }));
}

// The sysop's terminal goes away under the door: the console stops offering a descriptor
// (else the door would wake at once, forever, for a terminal that is gone) and stays quiet.
TEST(ConsoleHangUp, HungUpTerminalLeavesNoConsole) {
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal terminal;
  std::string error;
  const auto console = CursesConsole::Open(terminal.SlavePath(), error);
  ASSERT_TRUE(console) << error;
  ASSERT_GE(console->Descriptor(), 0);
  EXPECT_FALSE(console->LocalKeyWaiting());
  ASSERT_GE(console->Descriptor(), 0);

  terminal.CloseMaster();
  console->InputMayHaveArrived();  // as the door's wait reports the hung-up descriptor
  EXPECT_FALSE(console->LocalKeyWaiting());
  EXPECT_EQ(console->Descriptor(), -1);
  EXPECT_EQ(console->ReadLocalKey(), 0);
  TextScreen screen;
  screen.WriteCells(1, 1, "after", 0x07);
  console->Present(screen);
  console->Close();
}

}  // namespace
}  // namespace pollwright::testing
