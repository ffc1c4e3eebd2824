// The program's start sequence.
#include "app/startup.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include "app/shared/capitalize_name.h"
#include "app/door_tables.h"
#include "app/dropfile/drop_file.h"
#include "app/shared/file_exists.h"
#include "app/screens/poll_app.h"
#include "app/poll_config.h"
#include "doorkit/number_text.h"
#include "serial/line_environment.h"
#include "doorkit/ascii_case.h"

namespace pollwright {
namespace {

constexpr const char* kConfigFile = "pollcfg.dat";

// Ends the program before any session exists: the message goes to standard error and onto
// the cleared local console, below an empty line.
[[noreturn]] void StopBeforeSession(Platform& platform, TextScreen& screen, std::ostream& errors,
                                    const std::string& message, int exitCode) {
  errors << '\n' << message << '\n';
  errors.flush();
  screen.Clear();
  screen.WriteCells(2, 1, message.substr(0, TextScreen::kColumns), 7);
  screen.SetVisibleCursor(3, 1);
  platform.display.Present(screen);
  platform.end.End(exitCode);
  std::abort();  // End never returns; the compiler cannot see that through the interface
}

CallerFields LocalModeDefaults() {
  return CallerFields{"Unknown", "0 BAUD,N,8,1", "0", "1", "180"};
}

bool LineDescriptorGiven() { return !LineDescriptorSetting().empty(); }

// The caller from the drop file named by `dropFilePath` (upper case, not empty).
CallerFields ReadCaller(Platform& platform, TextScreen& screen, std::ostream& errors,
                        const std::string& dropFilePath) {
  DropFileKind kind = DropFileKind::None;
  if (FEXIST(dropFilePath) == 1) kind = RecogniseDropFile(dropFilePath);
  if (kind == DropFileKind::None) {
    std::string message = "ERROR: ";
    message += dropFilePath;
    message += " not found or BBS type not recognized";
    StopBeforeSession(platform, screen, errors, message, 0);
  }
  DropFileResult read = ReadDropFile(kind, dropFilePath);
  if (!read.ok) StopBeforeSession(platform, screen, errors, read.error, kStartUpFailure);

  // A drop file that names the caller's connection as a descriptor serves it as the BBS's
  // line, unless the BBS named one itself.
  if (read.lineDescriptor && !LineDescriptorGiven()) {
    // Overwritten: a variable set to nothing names no line.
    setenv(kLineDescriptorVariable, std::to_string(*read.lineDescriptor).c_str(), 1);
  }
  // BBS software that runs doors on standard input/output often writes port 0: with a line
  // descriptor given, that caller is served as port 1.
  if (LineDescriptorGiven() && TextToInteger(read.fields.ComPort) == 0) read.fields.ComPort.assign(1, '1');
  return read.fields;
}

}  // namespace

void RunDoor(Door& door, Platform& platform, TextScreen& screen, std::ostream& errors) {
  // 1. Configuration; the drop file may be named per node by the environment instead.
  PollConfigResult config = ReadPollConfig(kConfigFile);
  if (!config.ok) StopBeforeSession(platform, screen, errors, config.error, kStartUpFailure);
  if (const char* dropFile = std::getenv("POLLWRIGHT_DROP_FILE")) {
    config.config.DropFilePath = UpperCaseAscii(dropFile);
  }

  // 2, 3. The caller.
  CallerFields caller = config.config.DropFilePath.empty()
                            ? LocalModeDefaults()
                            : ReadCaller(platform, screen, errors, config.config.DropFilePath);

  // 4-7. Names, colours and the session tables.
  caller.UserName = CapitalizeName(caller.UserName);
  PollApp app{door, ProgramColours{}, CapitalizeName(config.config.TitleName),
              config.config.TitleLine, caller};
  const DoorText texts = ComposeDoorText(
      app.colours, caller, [&door](std::string_view text) { return door.DoorCentre(text); });
  const DoorSettings settings = ComposeDoorSettings();

  // 8. The product title on the status row, before the session starts.
  door.DoorStatusMessage(kProductName, settings);

  // 9. The session.
  std::int16_t commMode = 0;
  std::int16_t flowControl = 0;
  std::int16_t portWord = 0;
  door.DoorInit(texts, settings, commMode, flowControl, portWord);

  // 10. Callers without ANSI graphics are told so and returned to the BBS.
  if (TextToInteger(caller.GraphicsFlag) == 0) {
    door.DoorCls();
    door.DoorPrintLine("Sorry, ANSI only...");
    door.DoorPrintLine("");
    door.DoorPrintLine("Press a key...");
    door.DoorWaitAnyKey();
    door.DoorExit();
  }

  // 11.
  MainMenu(app);
}

}  // namespace pollwright
