// Checking the poll's files for what a crash, a full disk or a hand edit can leave behind: a
// file that is not a whole number of records (a torn last record), more records than the door
// counts, vote files of topics that do not exist, fields out of range, and damaged lines of the
// topic states. Each file is read under its lock while nodes run the door. Repairing fixes only
// what needs no guess: a torn last record is cut off under the file's lock for writing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/store/data_file.h"
#include "app/store/file_lock.h"

namespace pollwright {

struct CheckFinding {
  std::string file;     // e.g. "TOPICS.DAT", "topic3.dat", "pollstate.txt"
  std::string problem;  // in plain words
  bool repairable = false;
  std::string repaired;  // what the repair did; empty when nothing was done
};

struct CheckReport {
  std::vector<CheckFinding> findings;
  // True when every finding has been repaired (or there is none).
  bool AllRepaired() const;
};

struct CheckOptions {
  bool repair = false;
  LockWait wait;
};

// Checks the files in `directory`; nothing, with `error` set, when a file cannot be read.
std::optional<CheckReport> CheckStore(const std::filesystem::path& directory,
                                      const CheckOptions& options, StoreError& error);

}  // namespace pollwright
