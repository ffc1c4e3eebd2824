// The door's command line, `pollwright [OPTIONS] [DROPFILE] [NODE SOCKET]` (NODE SOCKET: the
// two numbers some BBS software appends to a door's command), and the sysop commands that
// share the executable (`pollwright watch|nodes|poll ...`), read together with the
// environment into one LaunchSettings value. A bad option or value is one line naming it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch_settings.h"

namespace pollwright {

// The door's part of the process environment, read once: variable name to value for every
// POLLWRIGHT_ variable and XDG_RUNTIME_DIR; the rest is never looked at. The texts are those
// of the process environment itself, which the door never changes.
using Environment = std::map<std::string_view, std::string_view, std::less<>>;
Environment ReadEnvironment();

enum class ProgramAction { RunDoor, Help, Version, BadCommandLine, Watch, Nodes, Poll };

inline constexpr int kBadCommandLineStatus = 2;
inline constexpr std::string_view kUsageHint = "Try 'pollwright --help' for more information.";

struct CommandLine {
  ProgramAction action = ProgramAction::RunDoor;
  LaunchSettings settings;
  std::vector<std::string> arguments;  // a sysop command's own arguments, after its name
  std::string error;                   // BadCommandLine: the option (or variable) and the fault
};

// `program` is the program's path as it was started (argv[0]), `arguments` the arguments
// after it. Options win over their variables in `environment`; nothing is opened.
CommandLine ReadCommandLine(std::string_view program, const std::vector<std::string>& arguments,
                            const Environment& environment);

// The --help text: one line per option, no line wider than 79 columns.
std::string_view UsageText();

}  // namespace pollwright
