// The command line of the sysop's poll command, `pollwright poll ...`: what to do, to which
// topic, and the options that go with it, read from the words after "poll".
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pollwright {

enum class PollAction { List, Show, Close, Reopen, Hide, Unhide, Export, Check, Help };
enum class ExportFormat { Csv, Json, Html };

struct PollArguments {
  PollAction action = PollAction::Help;
  int topic = 0;                       // show, close, reopen, hide, unhide
  std::optional<std::string> closeAt;  // close --at, as typed
  ExportFormat format = ExportFormat::Json;
  std::optional<std::filesystem::path> output;  // export -o; standard output without
  bool repair = false;                          // check --repair
  std::filesystem::path directory;              // -p; empty when not given
  std::chrono::milliseconds lockWait = std::chrono::seconds(10);
};

// The arguments, or what is wrong with them in words for the sysop.
struct ParsedPollArguments {
  std::optional<PollArguments> arguments;
  std::string error;
};

ParsedPollArguments ParsePollArguments(const std::vector<std::string>& words);

// The usage text of `pollwright poll`.
const char* PollUsage();

}  // namespace pollwright
