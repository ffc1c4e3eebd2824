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
#include "doorkit/devices/ascii_case.h"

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
  // Nothing is opened before the configuration is known good: a bad one ends the program
  // with the BBS's line untouched. Each node may name its own drop file.
  PollConfigResult config = ReadPollConfig(kConfigFile);
  if (!config.ok) StopBeforeSession(platform, screen, errors, config.error, kStartUpFailure);
  if (const char* dropFile = std::getenv("POLLWRIGHT_DROP_FILE")) {
    config.config.DropFilePath = UpperCaseAscii(dropFile);
  }

  // A configuration without a drop file is a local session with its default caller.
  CallerFields caller = config.config.DropFilePath.empty()
                            ? LocalModeDefaults()
                            : ReadCaller(platform, screen, errors, config.config.DropFilePath);

  // The kit's tables are filled before the session, with the names already in proper case,
  // since the kit takes its own copies when it starts.
  caller.UserName = CapitalizeName(caller.UserName);
  PollApp app{door, ProgramColours{}, CapitalizeName(config.config.TitleName),
              config.config.TitleLine, caller};
  const DoorText texts = ComposeDoorText(
      app.colours, caller, [&door](std::string_view text) { return door.DoorCentre(text); });
  const DoorSettings settings = ComposeDoorSettings();

  // The sysop sees what runs while the line is being opened.
  door.DoorStatusMessage(kProductName, settings);

  door.DoorInit(texts, settings, LineBackEnd::Driver);

  // The screens are drawn in ANSI: callers without it are told so and returned to the BBS.
  if (TextToInteger(caller.GraphicsFlag) == 0) {
    door.DoorCls();
    door.DoorPrintLine("Sorry, ANSI only...");
    door.DoorPrintLine("");
    door.DoorPrintLine("Press a key...");
    door.DoorWaitAnyKey();
    door.DoorExit();
  }

  MainMenu(app);
}

}  // namespace pollwright
