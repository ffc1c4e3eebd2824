// Running a program to its end for tests: the real binary with its arguments in a directory
// of the test's own, what it printed on standard output and standard error, and its exit
// status, waited for with a time bound (a program still running then is killed).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pollwright::testing {

struct ProgramRun {
  std::optional<int> status;  // empty when it did not exit by itself in time
  std::string out;
  std::string errors;
};

ProgramRun RunProgram(const std::vector<std::string>& command,
                      const std::filesystem::path& workingDirectory,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));

// build/pollwright with "poll" and `words`, in `workingDirectory`.
ProgramRun RunPollTool(const std::vector<std::string>& words,
                       const std::filesystem::path& workingDirectory);

}  // namespace pollwright::testing
