// The kit test session; the tables come from the application's own composition.
#include "session_fixture.h"

#include "app/door_tables.h"

namespace pollwright::testing {

DoorText ApplicationDoorText(const CallerFields& caller, const ProgramColours& colours) {
  // Before a session the kit centres in plain text, which is what the title is built with.
  return ComposeDoorText(colours, caller, [](std::string_view text) {
    return std::string((80 - text.size()) / 2, ' ') + std::string(text);
  });
}

DoorSettings ApplicationDoorSettings() { return ComposeDoorSettings(); }

std::optional<int> ExitCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramEnded& ended) {
    return ended.exitCode;
  }
  return std::nullopt;
}

std::optional<int> KitSession::Start(bool keepRecords) {
  if (!texts) texts = ApplicationDoorText(caller);
  const std::optional<int> ended =
      ExitCodeOf([&] { backEnd = door.DoorInit(*texts, settings, backEnd); });
  if (!keepRecords) {
    fakes.line.sent.clear();
    sink.bytes.clear();
    sink.cursorShows = 0;
  }
  return ended;
}

std::string KitSession::RowFrom(int row, int column) const {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1));
}

long KitSession::ReadsPerPoll() {
  const long before = clock.reads;
  door.DoorPoll(0);
  return clock.reads - before;
}

}  // namespace pollwright::testing
