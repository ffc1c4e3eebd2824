// The program's start: configuration, the caller (from the drop file or the local-mode
// defaults), the session tables, the door session, the ANSI gate and the main menu. The
// files are read first, with no device open, so that the caller's line and the console can
// be chosen from what they say before anything is opened.
#pragma once

#include <cstdio>
#include <string>

#include "app/launch_devices.h"
#include "app/launch_settings.h"
#include "app/poll_config.h"
#include "app/shared/caller_fields.h"
#include "doorkit/devices/platform.h"
#include "doorkit/door.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

// Exit status of a start-up that stops on a missing or malformed configuration or drop file
// (a missing or unrecognised drop file itself ends with 0, as the BBS expects).
inline constexpr int kStartUpFailure = 1;

// What start-up reads before the session: the configuration and the caller, or why it stops.
struct StartUpReading {
  bool ok = false;
  std::string error;   // when !ok: the message, shown as it is
  std::string detail;  // when !ok: an optional second line saying more
  int exitCode = 0;    // when !ok
  PollConfig config;   // DropFilePath: the drop file in use, from the settings or the file
  CallerFields caller;
  DropFileLine line;  // what the drop file says about the caller's connection
};

// Steps 1 to 3: reads "pollcfg.dat" in the door's directory and the drop file (the one the
// settings name, else the configuration's). Nothing is opened but these files.
StartUpReading ReadStartUp(const LaunchSettings& settings);

// Ends the program before any session exists: the message (and its detail) go to `errors`
// and onto the cleared local console, below an empty line.
[[noreturn]] void StopBeforeSession(Platform& platform, TextScreen& screen, std::FILE* errors,
                                    const std::string& message, const std::string& detail,
                                    int exitCode);

// Steps 4 to 11 for a reading that succeeded. Never returns: every way out ends the program
// through `platform.end`.
[[noreturn]] void RunDoor(Door& door, const StartUpReading& reading, const LaunchSettings& settings,
                          std::FILE* errors);

}  // namespace pollwright
