// Sending a screen file to the caller.
#include "app/screens/screen_file.h"

#include <optional>
#include <string>

#include "app/shared/text_file_lines.h"
#include "app/shared/whole_file_reading.h"

namespace pollwright {

// Printing begins wherever the cursor stands, so the title and menu code calls DoorCls first.
void ShowScreenFile(PollApp& app, std::string_view name) {
  const std::optional<std::string> bytes = ReadWholeFileIgnoringCase(app.directory / name);
  if (!bytes) {
    app.door.DoorStatusMessage("Screen file " + std::string(name) + " is missing");
    return;
  }
  // The lines are views, not copies, so `bytes` has to stay alive and unchanged until the last one
  // is printed below.
  const std::vector<std::string_view> lines = TextFileLines(*bytes, LastLineCr::Kept);
  if (lines.empty()) {
    app.door.DoorStatusMessage("Screen file " + std::string(name) + " is empty");
    return;
  }
  for (const std::string_view line : lines) app.door.DoorPrintLine(line);
}

}  // namespace pollwright
