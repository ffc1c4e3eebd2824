// Fakes of the kit's device interfaces for unit tests of the session: a tick count the test
// moves, a keyboard and a line the test fills, a display and shell that count their use, and
// a program end that unwinds back to the test.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/devices/platform.h"
#include "doorkit/screen/text_screen.h"
#include "serial/line_port.h"

namespace pollwright::testing {

// Thrown by FakeProgramEnd::End, so a test sees the door's exit as an exception.
struct ProgramEnded {
  int exitCode;
};

class FakeClock final : public TickClock {
 public:
  std::uint32_t ReadTickCount() override { return tick; }
  void Advance(std::uint32_t ticks) { tick = (tick + ticks) % 1573040u; }
  std::uint32_t tick = 100000;
};

// Each wait lets one tick pass (after running the hook, which may deliver input); with
// `sleeps` on, the clock moves on to the tick the door asked to be woken at, as a sleeping
// door's would, unless `inputWaiting` says a key is there to wake it at once.
class FakeWaiter final : public InputWaiter {
 public:
  explicit FakeWaiter(FakeClock& clock) : clock_(clock) {}
  void WaitUntilTick(std::span<WaitedDescriptor>, std::uint32_t wakeTick) override {
    ++waits;
    if (onWait) onWait();
    const std::uint32_t target = wakeTick % 1573040u;
    const std::uint32_t ahead = (target + 1573040u - clock_.tick) % 1573040u;
    const bool woken = inputWaiting && inputWaiting();
    clock_.Advance(sleeps && !woken && ahead > 0 ? ahead : 1);
  }
  std::function<void()> onWait;
  std::function<bool()> inputWaiting;
  long waits = 0;
  bool sleeps = false;

 private:
  FakeClock& clock_;
};

class FakeKeyboard final : public LocalKeyboard {
 public:
  struct Key {
    std::string text;  // key text: a character, or NUL + scan code
    bool alt = false;
  };
  void Type(std::string_view characters) {
    for (char c : characters) keys.push_back({std::string(1, c), false});
  }
  void TypeExtended(int scanCode) {
    keys.push_back({std::string{'\0', static_cast<char>(scanCode)}, false});
  }
  void TypeAlt(int scanCode) {
    keys.push_back({std::string{'\0', static_cast<char>(scanCode)}, true});
  }

  bool LocalKeyWaiting() override { return !keys.empty(); }
  std::string LocalKeyText() override {
    if (keys.empty()) return {};
    std::string text = keys.front().text;
    keys.pop_front();
    return text;
  }
  bool AltKeyDown() override { return !keys.empty() && keys.front().alt; }
  int ReadLocalKey() override {
    if (keys.empty()) return 0;
    const std::string text = LocalKeyText();
    if (text.size() == 2 && text[0] == '\0') return -static_cast<unsigned char>(text[1]);
    return static_cast<unsigned char>(text[0]);
  }
  int Descriptor() const override { return -1; }

  std::deque<Key> keys;
};

class FakeDisplay final : public ConsoleDisplay {
 public:
  void Present(const TextScreen&) override { ++presents; }
  void Report(const NodeReport& report) override {
    lastReport = NodeReportCopy{std::string(report.caller), std::string(report.screen),
                                report.minutesLeft, report.idleSeconds};
  }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  void Close() override { ++closes; }
  int presents = 0, suspends = 0, resumes = 0, closes = 0;
  NodeReportCopy lastReport;
};

class FakeShell final : public CommandShell {
 public:
  std::string Refusal() const override { return refusal; }
  void RunCommandInterpreter() override {
    ++runs;
    if (onRun) onRun();
  }
  std::function<void()> onRun;
  std::string refusal;  // empty: the shell may run
  int runs = 0;
};

class FakeMultitasker final : public Multitasker {
 public:
  int Version() override { return version; }
  void StartShadowing() override { ++starts; }
  void StopShadowing() override { ++stops; }
  int version = 0, starts = 0, stops = 0;
};

class FakeProgramEnd final : public ProgramEnd {
 public:
  [[noreturn]] void End(int exitCode) override {
    ++ends;
    throw ProgramEnded{exitCode};
  }
  int ends = 0;
};

class FakeTermination final : public TerminationFlag {
 public:
  bool Requested() const override { return requested; }
  bool requested = false;
};

// What the caller's side of a fake line saw and holds.
struct FakeLineState {
  std::string sent;                   // every byte sent, in order
  std::deque<std::uint8_t> incoming;  // bytes the caller typed, not yet read
  bool carrierLost = false;
  bool carrierWatch = false;
  std::vector<bool> dtrChanges;  // each SetDtr call in order
  int purges = 0;
  int flushes = 0;
  bool closed = false;
  void Type(std::string_view bytes) {
    for (char c : bytes) incoming.push_back(static_cast<std::uint8_t>(c));
  }
};

class FakePort final : public LinePort {
 public:
  explicit FakePort(FakeLineState& state) : state_(state) {}
  void SetCarrierWatch(bool on) override { state_.carrierWatch = on; }
  void SendText(std::string_view text) override {
    if (state_.carrierLost && state_.carrierWatch) return;
    state_.sent.append(text);
  }
  void Flush() override { ++state_.flushes; }
  bool DataWaiting() override { return !state_.incoming.empty(); }
  std::uint8_t ReadByte() override {
    if (state_.incoming.empty()) return 0;
    const std::uint8_t b = state_.incoming.front();
    state_.incoming.pop_front();
    return b;
  }
  bool CarrierLost() override { return state_.carrierLost; }
  void SetDtr(bool on) override { state_.dtrChanges.push_back(on); }
  void PurgeInput() override {
    ++state_.purges;
    state_.incoming.clear();
  }
  void Close() override { state_.closed = true; }
  int Descriptor() const override { return -1; }

 private:
  FakeLineState& state_;
};

class FakeLineOpener final : public LineOpener {
 public:
  explicit FakeLineOpener(FakeLineState& state) : state_(state) {}
  int DriverProbe(int driverPort) override {
    probes.push_back(driverPort);
    return driverPresent ? kDriverPresent : 0;
  }
  std::unique_ptr<LinePort> Open(int portNumber, LineBackEnd backEnd, std::string& error) override {
    opens.emplace_back(portNumber, backEnd);
    if (portNumber == 0) return std::make_unique<ClosedPort>();
    if (failOpen) {
      error = "Cannot open serial port COM" + std::to_string(portNumber) +
              " (/dev/fake): No such file or directory";
      return nullptr;
    }
    return std::make_unique<FakePort>(state_);
  }
  bool driverPresent = false;
  bool failOpen = false;
  std::vector<int> probes;
  std::vector<std::pair<int, LineBackEnd>> opens;

 private:
  FakeLineState& state_;
};

// All fakes in one place, with the Platform bundle the session takes.
struct FakePlatform {
  FakeClock clock;
  FakeWaiter waiter{clock};
  FakeKeyboard keyboard;
  FakeDisplay display;
  FakeShell shell;
  FakeLineState line;
  FakeLineOpener lines{line};
  FakeMultitasker multitasker;
  FakeProgramEnd end;
  FakeTermination termination;
  Platform platform{clock, waiter, keyboard, display, shell, lines, multitasker, end, termination};
  FakePlatform() {
    waiter.inputWaiting = [this] { return !line.incoming.empty() || !keyboard.keys.empty(); };
  }
};

}  // namespace pollwright::testing
