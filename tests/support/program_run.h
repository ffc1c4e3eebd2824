// Running a program to its end for tests: its arguments, working directory and environment
// in; its exit status, standard output and standard error out, with a time bound.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pollwright::testing {

struct ProgramResult {
  std::optional<int> exitStatus;  // empty: killed by a signal, or stopped at the time bound
  bool timedOut = false;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Starts `arguments` (the program first, found on PATH when not a path) in `directory` (empty:
// the test's own) with `environment` (NAME=value) added to the test's own, in a session of
// its own (no controlling terminal) with standard input from /dev/null, and waits for it to
// end; past `limit` it is killed.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory = {},
                         const std::vector<std::string>& environment = {},
                         std::chrono::milliseconds limit = std::chrono::seconds(30));

// "status 2, standard error: ..." for a failure message.
std::string Describe(const ProgramResult& result);

}  // namespace pollwright::testing
