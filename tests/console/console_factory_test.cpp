// Which console the door gets: POLLWRIGHT_CONSOLE's device, none, or the controlling
// terminal unless the caller is on it.
#include "doorkit/platform/console_factory.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "console/console_fixture.h"

namespace pollwright::testing {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConsoleFactory, NoneMeansNoConsole) {
  const ScopedEnvironment setting("POLLWRIGHT_CONSOLE", "none");
  std::string error;
  const auto console = OpenConsole(-1, error);
  ASSERT_TRUE(console);
  EXPECT_EQ(console->Descriptor(), -1);
  EXPECT_FALSE(console->LocalKeyWaiting());
  EXPECT_EQ(console->LocalKeyText(), "");
  EXPECT_EQ(console->ReadLocalKey(), 0);
  EXPECT_EQ(error, "");
}

TEST(ConsoleFactory, NamedDeviceIsTheConsole) {
  ConsoleTerminal terminal;
  const ScopedEnvironment setting("POLLWRIGHT_CONSOLE", terminal.DevicePath().c_str());
  const ScopedEnvironment type("TERM", "xterm-256color");
  std::string error;
  const auto console = OpenConsole(-1, error);
  ASSERT_TRUE(console);
  EXPECT_EQ(error, "");
  ASSERT_GE(console->Descriptor(), 0);
  TextScreen screen;
  screen.WriteCells(3, 3, "here", 0x0A);
  console->Present(screen);
  EXPECT_TRUE(terminal.WaitFor([](const EmulatedScreen& s) {
    return s.At(3, 3).codePoint == U'h' && s.At(3, 3).foreground == 10;
  }));
  console->Close();
}

// An unset or unknown TERM still gives a console that draws.
TEST(ConsoleFactory, UnknownTerminalTypeFallsBack) {
  ConsoleTerminal terminal;
  const ScopedEnvironment setting("POLLWRIGHT_CONSOLE", terminal.DevicePath().c_str());
  for (const char* type : {"no-such-terminal-type", static_cast<const char*>(nullptr)}) {
    const ScopedEnvironment term("TERM", type);
    std::string error;
    const auto console = OpenConsole(-1, error);
    ASSERT_GE(console->Descriptor(), 0) << error;
    TextScreen screen;
    screen.WriteCells(1, 1, type == nullptr ? "unset" : "unknown", 0x07);
    console->Present(screen);
    const char32_t first = type == nullptr ? U's' : U'k';
    EXPECT_TRUE(terminal.WaitFor(
        [&](const EmulatedScreen& s) { return s.At(1, 2).codePoint == U'n' && s.At(1, 3).codePoint == first; }));
    console->Close();
  }
}

TEST(ConsoleFactory, DeviceThatCannotBeOpenedIsReportedAndNoConsole) {
  const ScopedEnvironment setting("POLLWRIGHT_CONSOLE", "/nonexistent/console");
  std::string error;
  const auto console = OpenConsole(-1, error);
  ASSERT_TRUE(console);
  EXPECT_EQ(console->Descriptor(), -1);
  EXPECT_NE(error.find("/nonexistent/console"), std::string::npos) << error;

  const ScopedEnvironment notTerminal("POLLWRIGHT_CONSOLE", "/dev/null");
  error.clear();
  EXPECT_EQ(OpenConsole(-1, error)->Descriptor(), -1);
  EXPECT_NE(error.find("/dev/null"), std::string::npos) << error;
}

// The controlling terminal is the console unless the caller's line is that terminal. Run in
// a child that starts its own session on a pseudo-terminal, which becomes its /dev/tty.
TEST(ConsoleFactory, ControllingTerminalUnlessItIsTheCallersLine) {
  PseudoTerminal controlling;
  PseudoTerminal elsewhere;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv("POLLWRIGHT_CONSOLE");
    setenv("TERM", "xterm-256color", 1);
    if (setsid() < 0) _exit(10);
    const int tty = open(controlling.SlavePath().c_str(), O_RDWR);  // becomes /dev/tty
    if (tty < 0) _exit(11);
    const int again = open(controlling.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    const int byName = open("/dev/tty", O_RDWR | O_NOCTTY);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) _exit(18);
    if (!IsControllingTerminal(again) || !IsControllingTerminal(byName)) _exit(19);
    if (IsControllingTerminal(elsewhere.HoldSlave()) || IsControllingTerminal(pipeEnds[0])) {
      _exit(20);
    }
    std::string error;
    if (OpenConsole(tty, error)->Descriptor() != -1) _exit(12);  // the line is the tty
    if (dup2(tty, STDIN_FILENO) < 0) _exit(13);
    if (OpenConsole(STDIN_FILENO, error)->Descriptor() != -1) _exit(14);
    auto console = OpenConsole(elsewhere.HoldSlave(), error);  // the line is another device
    if (console->Descriptor() < 0) _exit(15);
    console->Close();
    auto local = OpenConsole(-1, error);  // no line at all
    if (local->Descriptor() < 0) _exit(16);
    local->Close();
    _exit(error.empty() ? 0 : 17);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConsoleFactory, NoControllingTerminalMeansNoConsole) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv("POLLWRIGHT_CONSOLE");
    if (setsid() < 0) _exit(10);  // a new session has no controlling terminal
    std::string error;
    _exit(OpenConsole(-1, error)->Descriptor() == -1 && error.empty() ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pollwright::testing
