// The door's entry: the command line and the environment read once into the launch settings,
// a sysop command handed to its own function, or else the door: the start-up files read, the
// caller's line and the console chosen from them, the Linux devices, the local screen and
// the kit session, then the rest of the start-up.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/host_line.h"
#include "app/launch_devices.h"
#include "app/startup.h"
#include "app/sysop_commands.h"
#include "doorkit/devices/text_output.h"
#include "doorkit/door.h"
#include "doorkit/platform/linux_platform.h"
#include "doorkit/platform/sysop_tools.h"
#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/text_screen.h"

namespace {

using pollwright::LaunchSettings;

// What a sysop command says, on C's standard output, and what stands in its way, on standard
// error after all that was said before it.
struct CommandOutputs {
  pollwright::FileOutput out{stdout};
  pollwright::FileOutput errors{stderr, stdout};
};

pollwright::ConsolePlace ConsolePlaceOf(const pollwright::SocketPlace& place) {
  return {place.runDirectory, place.doorDirectory, place.runtimeDirectory, place.node};
}

// `watch` and `nodes`: the place from their arguments, then the console tools.
int RunConsoleTool(const pollwright::CommandLine& line, bool watch) {
  pollwright::SocketPlace place;
  std::string error;
  if (!pollwright::ReadToolPlace(line.arguments, watch, line.settings, place, error)) {
    std::fprintf(stderr, "pollwright %s: %s\n", watch ? "watch" : "nodes", error.c_str());
    return pollwright::kBadCommandLineStatus;
  }
  pollwright::ToolRequest request;
  request.place = ConsolePlaceOf(place);
  CommandOutputs said;
  if (watch) return pollwright::RunWatch(request, stdin, said.out, said.errors);
  return pollwright::RunNodes(request, said.out, said.errors);
}

[[noreturn]] void RunDoorProgram(const LaunchSettings& settings) {
  const pollwright::StartUpReading reading = pollwright::ReadStartUp(settings);
  pollwright::LaunchDevices chosen = reading.ok ? pollwright::ChooseDevices(settings, reading.line)
                                                : pollwright::DevicesForStop(settings);
  pollwright::TextScreen screen;
  pollwright::LocalScreen localScreen(screen);  // starts as LocalScreenInit leaves it
  pollwright::LinuxPlatform devices(std::move(chosen.line), chosen.console, chosen.shellAllowed,
                                    ConsolePlaceOf(pollwright::SocketPlaceOf(settings)), stderr);
  if (!devices.ConsoleError().empty()) {
    std::fprintf(stderr, "%s (running without a console)\n", devices.ConsoleError().c_str());
  }
  if (!reading.ok) {
    pollwright::StopBeforeSession(devices.platform(), screen, stderr, reading.error, reading.detail,
                                  reading.exitCode);
  }
  pollwright::Door door(devices.platform(), screen, localScreen);
  pollwright::RunDoor(door, reading, settings, stderr);
}

// The command line and the environment; for a door a BBS started with its NODE SOCKET, the
// line those say, once the door has looked at what it was started on.
pollwright::CommandLine ReadLaunch(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  pollwright::CommandLine line = pollwright::ReadCommandLine(argc > 0 ? argv[0] : "", arguments,
                                                             pollwright::ReadEnvironment());
  if (line.action != pollwright::ProgramAction::RunDoor || !line.settings.host) return line;
  const pollwright::HostStart start = pollwright::ProbeHostStart(line.settings.host->socket);
  const std::string fault = pollwright::ChooseHostLine(line.settings, start);
  if (!fault.empty()) {
    line.action = pollwright::ProgramAction::BadCommandLine;
    line.error = fault;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const pollwright::CommandLine line = ReadLaunch(argc, argv);
  switch (line.action) {
    case pollwright::ProgramAction::Help:
      std::fwrite(pollwright::UsageText().data(), 1, pollwright::UsageText().size(), stdout);
      return 0;
    case pollwright::ProgramAction::Version:
      std::fputs("pollwright " POLLWRIGHT_VERSION "\n", stdout);
      return 0;
    case pollwright::ProgramAction::BadCommandLine:
      std::fprintf(stderr, "pollwright: %s\n%.*s\n", line.error.c_str(),
                   static_cast<int>(pollwright::kUsageHint.size()), pollwright::kUsageHint.data());
      return pollwright::kBadCommandLineStatus;
    case pollwright::ProgramAction::Watch:
      return RunConsoleTool(line, true);
    case pollwright::ProgramAction::Nodes:
      return RunConsoleTool(line, false);
    case pollwright::ProgramAction::Poll: {
      CommandOutputs said;
      return pollwright::RunPollCommand(line.arguments, line.settings, said.out, said.errors);
    }
    case pollwright::ProgramAction::RunDoor:
      RunDoorProgram(line.settings);
  }
  return pollwright::kBadCommandLineStatus;
}
