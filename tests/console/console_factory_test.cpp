// Which console the door gets: the named device, none, or the controlling terminal, and
// never the caller's line.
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

ConsoleRequest Named(const std::string& device) {
  return ConsoleRequest{ConsoleSource::NamedDevice, device, "--console"};
}

const ConsoleRequest kControlling{ConsoleSource::ControllingTerminal, "", ""};

LineChoice OnDescriptor(int descriptor) {
  LineChoice line;
  line.source = LineSource::Descriptors;
  line.descriptors = {descriptor, descriptor};
  return line;
}

LineChoice OnSerialDevice(const std::string& path) {
  LineChoice line;
  line.source = LineSource::SerialDevice;
  line.device = path;
  return line;
}

TEST(ConsoleFactory, NoneMeansNoConsole) {
  std::string error;
  const auto console = OpenConsole(ConsoleRequest{}, LineChoice{}, error);
  ASSERT_TRUE(console);
  EXPECT_EQ(console->Descriptor(), -1);
  EXPECT_FALSE(console->LocalKeyWaiting());
  EXPECT_EQ(console->LocalKeyText(), "");
  EXPECT_EQ(console->ReadLocalKey(), 0);
  EXPECT_EQ(error, "");
}

TEST(ConsoleFactory, NamedDeviceIsTheConsole) {
  ConsoleTerminal terminal;
  const ScopedEnvironment type("TERM", "xterm-256color");
  std::string error;
  const auto console = OpenConsole(Named(terminal.DevicePath()), LineChoice{}, error);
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
  for (const char* type : {"no-such-terminal-type", static_cast<const char*>(nullptr)}) {
    const ScopedEnvironment term("TERM", type);
    std::string error;
    const auto console = OpenConsole(Named(terminal.DevicePath()), LineChoice{}, error);
    ASSERT_GE(console->Descriptor(), 0) << error;
    TextScreen screen;
    screen.WriteCells(1, 1, type == nullptr ? "unset" : "unknown", 0x07);
    console->Present(screen);
    const char32_t first = type == nullptr ? U's' : U'k';
    EXPECT_TRUE(terminal.WaitFor([&](const EmulatedScreen& s) {
      return s.At(1, 2).codePoint == U'n' && s.At(1, 3).codePoint == first;
    }));
    console->Close();
  }
}

TEST(ConsoleFactory, DeviceThatCannotBeOpenedIsReportedAndNoConsole) {
  std::string error;
  const auto console = OpenConsole(Named("/nonexistent/console"), LineChoice{}, error);
  ASSERT_TRUE(console);
  EXPECT_EQ(console->Descriptor(), -1);
  EXPECT_NE(error.find("/nonexistent/console"), std::string::npos) << error;

  error.clear();
  EXPECT_EQ(OpenConsole(Named("/dev/null"), LineChoice{}, error)->Descriptor(), -1);
  EXPECT_NE(error.find("/dev/null"), std::string::npos) << error;
}

// A named console that is the caller's line is refused, by whatever name either was given:
// the caller would draw on it and type the sysop's keys.
TEST(ConsoleFactory, NamedConsoleThatIsTheCallersLineIsRefused) {
  ConsoleTerminal terminal;
  const ScopedEnvironment type("TERM", "xterm-256color");
  const int line = open(terminal.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(line, 0);
  for (const LineChoice& choice : {OnDescriptor(line), OnSerialDevice(terminal.DevicePath())}) {
    std::string error;
    const auto console = OpenConsole(Named(terminal.DevicePath()), choice, error);
    EXPECT_EQ(console->Descriptor(), -1);
    EXPECT_EQ(error, "The console " + terminal.DevicePath() + " (--console) is the caller's line");
  }
  close(line);
}

// The controlling terminal is known as /dev/tty and by its own name alike: it is the caller's
// line when the line is on it, and the console when it is not. Run in a child that starts its
// own session on a pseudo-terminal, which becomes its /dev/tty.
TEST(ConsoleFactory, ControllingTerminalUnlessItIsTheCallersLine) {
  PseudoTerminal controlling;
  PseudoTerminal elsewhere;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    if (setsid() < 0) _exit(10);
    const int tty = open(controlling.SlavePath().c_str(), O_RDWR);  // becomes /dev/tty
    if (tty < 0) _exit(11);
    const int byName = open("/dev/tty", O_RDWR | O_NOCTTY);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) _exit(18);
    if (!IsCallersTerminal("/dev/tty", OnDescriptor(tty))) _exit(19);
    if (!IsCallersTerminal(controlling.SlavePath(), OnDescriptor(byName))) _exit(20);
    if (!IsCallersTerminal("/dev/tty", OnSerialDevice(controlling.SlavePath()))) _exit(21);
    if (IsCallersTerminal("/dev/tty", OnDescriptor(elsewhere.HoldSlave()))) _exit(22);
    if (IsCallersTerminal("/dev/tty", OnDescriptor(pipeEnds[0]))) _exit(23);
    std::string error;
    if (OpenConsole(kControlling, OnDescriptor(tty), error)->Descriptor() != -1) _exit(12);
    if (dup2(tty, STDIN_FILENO) < 0) _exit(13);
    LineChoice standard;
    standard.source = LineSource::Descriptors;
    standard.descriptors = {STDIN_FILENO, STDOUT_FILENO};
    if (OpenConsole(kControlling, standard, error)->Descriptor() != -1) _exit(14);
    auto console = OpenConsole(kControlling, OnDescriptor(elsewhere.HoldSlave()), error);
    if (console->Descriptor() < 0) _exit(15);
    console->Close();
    auto local = OpenConsole(kControlling, LineChoice{}, error);  // no line at all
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
    if (setsid() < 0) _exit(10);  // a new session has no controlling terminal
    std::string error;
    _exit(OpenConsole(kControlling, LineChoice{}, error)->Descriptor() == -1 && error.empty() ? 0
                                                                                              : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pollwright::testing
