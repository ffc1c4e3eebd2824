// The sysop's poll command, `pollwright poll ...`: lists and shows the topics, closes, reopens,
// hides and shows them again, exports the results and checks (and repairs) the poll's files,
// on a door directory while any number of nodes run the door, under the door's own locks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/store/topic_states.h"
#include "doorkit/devices/text_output.h"

namespace pollwright {

// What the command takes from where it runs.
struct PollContext {
  std::size_t terminalWidth = 0;        // columns of the terminal showing the output; 0: not one
  std::filesystem::path doorDirectory;  // the door directory without -p; empty: the current one
};

// Exit statuses: all went well; the poll's files or the topic named stood in the way (the
// message says how); the command line was wrong.
inline constexpr int kPollDone = 0;
inline constexpr int kPollFailed = 1;
inline constexpr int kPollUsage = 2;

// Names on `errors` each line of the states' file that could not be read (`afterwards` says
// what became of it); the status a command ends with: failed when there is any.
int NameDamagedStates(const std::vector<DamagedStateLine>& damaged, const char* afterwards,
                      TextOutput& errors);

// Runs the command given by `words` (those after "poll"); output on `out`, messages on
// `errors`; gives the exit status.
int PollCommand(const std::vector<std::string>& words, const PollContext& context, TextOutput& out,
                TextOutput& errors);

}  // namespace pollwright
