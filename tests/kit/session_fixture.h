// A kit session for unit tests, shared by every kit test file: the fake devices, a local
// screen, the recording sink, the Door, and the session tables filled with the values the
// poll application gives them. Tweak `caller`, `texts` or `settings` before Start(); use
// ExitCodeOf() around anything that may end the door.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/shared/caller_fields.h"
#include "doorkit/door.h"
#include "doorkit/program_colours.h"
#include "doorkit/screen/text_screen.h"
#include "doorkit/session_tables.h"
#include "fake_platform.h"
#include "recording_sink.h"

namespace pollwright::testing {

// The caller of most tests: a local session with ANSI and 30 minutes.
inline CallerFields TestCaller() { return {"Jane Doe", "38400", "0", "1", "30"}; }

// The application's tables: entries 1 to 37 and 1 to 18 as the poll door composes them.
DoorText ApplicationDoorText(const CallerFields& caller, const ProgramColours& colours = {});
DoorSettings ApplicationDoorSettings();

// The exit code when `action` ended the program, nothing when it returned.
std::optional<int> ExitCodeOf(const std::function<void()>& action);

// Counts the reads of the tick count, so a test can tell how often the door looked at the
// time (each time check reads it).
class CountingClock final : public TickClock {
 public:
  explicit CountingClock(FakeClock& inner) : inner_(inner) {}
  std::uint32_t ReadTickCount() override {
    ++reads;
    return inner_.ReadTickCount();
  }
  long reads = 0;

 private:
  FakeClock& inner_;
};

struct KitSession {
  // Door seconds from tick counts and back.
  static constexpr std::uint32_t kTicksPerSecond = 18;

  FakePlatform fakes;
  CountingClock clock{fakes.clock};
  Platform platform{clock,       fakes.waiter,      fakes.keyboard, fakes.display,    fakes.shell,
                    fakes.lines, fakes.multitasker, fakes.end,      fakes.termination};
  TextScreen screen;
  RecordingSink sink{screen};
  Door door{platform, screen, sink};

  CallerFields caller = TestCaller();
  DoorSettings settings = ApplicationDoorSettings();
  std::optional<DoorText> texts;  // composed from `caller` at Start() unless set
  // The back end DoorInit is asked for; Start() puts the one it settled on here.
  LineBackEnd backEnd = LineBackEnd::Driver;

  // DoorInit with the tables; the exit code when the start itself ended the door. The line's
  // and the sink's records are cleared afterwards unless `keepRecords`.
  std::optional<int> Start(bool keepRecords = false);
  // Moves the clock on by whole door seconds.
  void AdvanceSeconds(std::uint32_t seconds) { fakes.clock.Advance(seconds * kTicksPerSecond); }
  // Row `row` of the local screen from `column` on, as text.
  std::string RowFrom(int row, int column) const;
  // Tick-count reads of one routine time check.
  long ReadsPerPoll();
};

}  // namespace pollwright::testing
