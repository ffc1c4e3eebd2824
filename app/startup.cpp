// The program's start sequence.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/door_directory.h"
#include "app/door_tables.h"
#include "app/dropfile/drop_file.h"
#include "app/dropfile/drop_file_node.h"
#include "app/screens/poll_app.h"
#include "app/shared/capitalize_name.h"
#include "app/shared/file_exists.h"
#include "doorkit/devices/ascii_case.h"
#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr const char* kConfigFile = "pollcfg.dat";
// Each fits the local screen's 80 columns.
constexpr const char* kNoDropFileForHost =
    "No drop file for the BBS's caller: pollcfg.dat's third line is empty";
constexpr const char* kNoDropFileHint =
    "Give the drop file's path there; %N is the node, e.g. /bbs/node%N/door32.sys";

CallerFields LocalModeDefaults() {
  return CallerFields{"Unknown", "0 BAUD,N,8,1", "0", "1", "180"};
}

StartUpReading Stop(std::string error, std::string detail, int exitCode) {
  StartUpReading reading;
  reading.error = std::move(error);
  reading.detail = std::move(detail);
  reading.exitCode = exitCode;
  return reading;
}

// What follows the last '/' of a path: its file name.
std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether `found` is the file the last part of `written` names, rather than one that a
// wildcard in it matched.
bool NamesFile(std::string_view written, const std::filesystem::path& found) {
  return EqualIgnoringAsciiCase(FileNameOf(found.native()), FileNameOf(written));
}

// The caller from the drop file `config.DropFilePath` (upper case, not empty), which
// `config.DropFilePathAsWritten` gives as the sysop wrote it.
StartUpReading ReadCaller(const LaunchSettings& settings, PollConfig config) {
  const std::string& written = config.DropFilePathAsWritten;
  // Looked for once, by the path as written: case is ignored either way, and directories that
  // exist as spelt are taken without listing them.
  const std::optional<std::filesystem::path> only = FindOnlyFile(written);
  const DropFileKind kind = only ? RecogniseDropFile(config.DropFilePath) : DropFileKind::None;
  if (kind == DropFileKind::None) {
    return Stop("ERROR: " + config.DropFilePath + " not found or BBS type not recognized",
                written + (only ? ": not a drop-file kind the door reads" : ": not found"), 0);
  }
  // Read from the file found, or else looked up by the path as written (a wildcard names no
  // file to open); any message about the file quotes the path as written.
  DropFileResult read = NamesFile(written, *only) ? ReadFoundDropFile(kind, *only, written)
                                                  : ReadDropFile(kind, written);
  if (!read.ok) return Stop(read.error, {}, kStartUpFailure);

  StartUpReading reading;
  reading.ok = true;
  reading.config = std::move(config);
  reading.line = DropFileLine{true, 0, read.lineDescriptor};
  // BBS software that runs doors on a connection it names often writes port 0: the caller
  // on that connection is served as port 1.
  const bool lineNamed = settings.line || settings.connect;
  if (lineNamed && TextToInteger(read.fields.ComPort) == 0) read.fields.ComPort.assign(1, '1');
  reading.line.port = static_cast<int>(TextToInteger(read.fields.ComPort));
  reading.caller = std::move(read.fields);
  return reading;
}

}  // namespace

StartUpReading ReadStartUp(const LaunchSettings& settings) {
  // Nothing is opened before the configuration is known good: a bad one ends the program
  // with the BBS's line untouched. Each node may name its own drop file.
  PollConfigResult config = ReadPollConfig(settings.doorDirectory / kConfigFile);
  if (!config.ok) return Stop(config.error, {}, kStartUpFailure);
  std::string& written = config.config.DropFilePathAsWritten;
  if (settings.dropFile) written = settings.dropFile->value;
  written = DropFilePathForNode(written, settings.node);
  config.config.DropFilePath = UpperCaseAscii(written);
  // A BBS that appended its NODE SOCKET has a caller waiting: a local session would serve
  // nobody and take the terminal it was started on, which may be the caller's, as the console.
  if (settings.host && written.empty()) {
    return Stop(kNoDropFileForHost, kNoDropFileHint, kStartUpFailure);
  }
  // A configuration without a drop file is a local session with its default caller.
  if (!config.config.DropFilePath.empty()) {
    return ReadCaller(settings, std::move(config.config));
  }
  StartUpReading reading;
  reading.ok = true;
  reading.config = std::move(config.config);
  reading.caller = LocalModeDefaults();
  return reading;
}

void StopBeforeSession(Platform& platform, TextScreen& screen, std::FILE* errors,
                       const std::string& message, const std::string& detail, int exitCode) {
  std::fprintf(errors, "\n%s\n", message.c_str());
  if (!detail.empty()) std::fprintf(errors, "%s\n", detail.c_str());
  std::fflush(errors);
  screen.Clear();
  screen.WriteCells(2, 1, message.substr(0, TextScreen::kColumns), 7);
  screen.WriteCells(3, 1, detail.substr(0, TextScreen::kColumns), 7);
  screen.SetVisibleCursor(detail.empty() ? 3 : 4, 1);
  platform.display.Present(screen);
  platform.end.End(exitCode);
  std::abort();  // End never returns; the compiler cannot see that through the interface
}

void RunDoor(Door& door, const StartUpReading& reading, const LaunchSettings& settings,
             std::FILE* errors) {
  // The kit's tables are filled before the session, with the names already in proper case,
  // since the kit takes its own copies when it starts.
  CallerFields caller = reading.caller;
  caller.UserName = CapitalizeName(caller.UserName);
  PollApp app{door, ProgramColours{}, CapitalizeName(reading.config.TitleName),
              reading.config.TitleLine, std::move(caller)};
  if (!settings.doorDirectory.empty()) app.directory = settings.doorDirectory;
  const DoorText texts = ComposeDoorText(
      app.colours, app.caller, [&door](std::string_view text) { return door.DoorCentre(text); });
  const DoorSettings doorSettings = ComposeDoorSettings();

  // The sysop sees what runs while the line is being opened.
  door.DoorStatusMessage(kProductName, doorSettings);

  // A door directory the session cannot write into is told, and the call goes on.
  std::string unwritable = UnwritableDirectoryMessage(app.directory);
  if (!unwritable.empty()) std::fprintf(errors, "%s\n", unwritable.c_str());
  door.DoorInit(texts, doorSettings, LineBackEnd::Driver);
  app.startUpNotice = std::move(unwritable);

  // The screens are drawn in ANSI: callers without it are told so and returned to the BBS.
  if (TextToInteger(app.caller.GraphicsFlag) == 0) {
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
