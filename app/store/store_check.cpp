// The checks of the topic file, the vote files and the topic states, and the one repair.
#include "app/store/store_check.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "app/shared/case_insensitive_path.h"
#include "app/store/state_file.h"
#include "app/store/store_record_checks.h"
#include "app/store/topic_records.h"
#include "app/store/topic_store.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// A data file's whole records, read under one lock, with its torn tail found and, when asked,
// cut off under the same lock for writing.
struct CheckedFile {
  // A torn tail is left out, so the length is a whole multiple of the record size.
  std::string records;         // the whole records
  std::int16_t doorCount = 0;  // records as the door counts them after any repair
};

std::string Plural(long long n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// With 1000 bytes and a record size of 455 this reports 2 whole records and 90 bytes more.
// `repaired` stays empty here; the caller fills it in only once the cut has succeeded.
CheckFinding TornTail(const std::string& name, off_t length, std::size_t size) {
  const long long whole = static_cast<long long>(length) / static_cast<long long>(size);
  const long long over = static_cast<long long>(length) % static_cast<long long>(size);
  return {name,
          "the last record is torn: " + Plural(length, "byte") + " hold " +
              Plural(whole, "whole record") + " and " + Plural(over, "byte") + " more",
          true, ""};
}

// The lock is held until the return, so the length, the bytes read and the cut all belong to one
// state of the file. Nothing comes back when a step fails; a torn or overlong file is only a
// finding, and its whole records are still returned for checking.
std::optional<CheckedFile> ReadCheckedFile(const fs::path& directory, const std::string& name,
                                           std::size_t size, const CheckOptions& options,
                                           CheckReport& report, StoreError& error) {
  const OpenMode mode = options.repair ? OpenMode::ReadWrite : OpenMode::ReadOnly;
  std::optional<DataFile> file =
      DataFile::Open(directory, name, size, mode, error, IfMissing::Fail);
  if (!file) return std::nullopt;
  file->LimitLockWait(options.wait);
  // A repair takes the writing lock before it knows whether anything is torn, because the length
  // that shows it may only be trusted under the lock that also covers the cut.
  const std::optional<DataFile::Lock> lock =
      options.repair ? file->LockForWriting(error) : file->LockForReading(error);
  if (!lock) return std::nullopt;
  const std::optional<off_t> length = file->Length(*lock, error);
  if (!length) return std::nullopt;
  // Rounds down to the last record boundary: 1000 - 1000 % 455 = 910 bytes, which is 2 records.
  const off_t whole = *length - *length % static_cast<off_t>(size);
  const int records = static_cast<int>(whole / static_cast<off_t>(size));
  std::optional<std::string> bytes = file->ReadRecords(*lock, 1, records, error);
  if (!bytes) return std::nullopt;
  // The door's count comes from the length as it stays on the disk, so it includes the torn tail
  // unless the tail is cut off below.
  off_t counted = *length;
  if (whole != *length) {
    CheckFinding finding = TornTail(name, *length, size);
    if (options.repair) {
      error = file->CutTo(*lock, whole);
      if (!error.ok) return std::nullopt;
      finding.repaired = "cut back to " + Plural(records, "record") + " (" +
                         Plural(*length - whole, "byte") + " removed)";
      counted = whole;
    }
    report.findings.push_back(std::move(finding));
  }
  // Reported but not repairable, as cutting would lose real records. The surplus records are still
  // returned and checked.
  if (records > DataFile::kMaxRecords) {
    report.findings.push_back(
        {name, "holds " + Plural(records, "record") + "; the door reads only the first 32767",
         false, ""});
  }
  return CheckedFile{std::move(*bytes), RecordCountOfLength(counted, size)};
}

// The vote files in `directory` by topic number, each with every name that spells it; nothing
// (with `error` set) when the directory cannot be read.
std::optional<std::map<int, std::vector<std::string>>> VoteFilesByTopic(const fs::path& directory,
                                                                        StoreError& error) {
  std::map<int, std::vector<std::string>> files;
  std::error_code failure;
  // A failed open or step also ends the loop, so `failure` has to be tested afterwards to tell an
  // unreadable directory from one without vote files.
  for (fs::directory_iterator it(directory, failure), end; !failure && it != end;
       it.increment(failure)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const std::string name = it->path().filename().string();
    if (const std::optional<int> n = VoteFileTopic(name)) files[*n].push_back(name);
  }
  if (!failure) {
    // Directory order is unspecified; sorting makes the reported names, and the fallback to the
    // first one, the same on each run.
    for (auto& [n, names] : files) std::sort(names.begin(), names.end());
    return files;
  }
  error = {false,
           "Could not read the door directory " + directory.string() + ": " + failure.message()};
  return std::nullopt;
}

// Returns nothing, so a failed read shows only in `error`, which the caller tests. A state is held
// against the door's count of topics, not against the whole records.
void CheckStates(const fs::path& directory, int topicCount, CheckReport& report,
                 StoreError& error) {
  const std::optional<TopicStates> states = ReadTopicStates(directory, error);
  if (!states) return;
  for (const DamagedStateLine& line : states->damaged) {
    report.findings.push_back({kStateFileName,
                               "line " + std::to_string(line.lineNumber) + " (\"" + line.text +
                                   "\") is not read: " + line.problem,
                               false, ""});
  }
  for (const auto& [n, state] : states->topics) {
    if (n <= topicCount) continue;
    report.findings.push_back(
        {kStateFileName, "topic " + std::to_string(n) + " has a state but no topic", false, ""});
  }
}

// The topics as the door sees them: the whole records, and how many it counts (one more when
// it takes a torn tail for a record).
struct CheckedTopics {
  std::vector<TopicRecord> records;
  // Can exceed records.size() by the torn tail, so check the size before indexing `records` with a
  // topic number.
  int doorCount = 0;
};

// Answers false only when the vote file cannot be read. When several names spell the same topic,
// all are reported but only the one the door opens has its records checked.
bool CheckVoteFile(const fs::path& directory, int n, const std::vector<std::string>& names,
                   const CheckedTopics& topics, const CheckOptions& options, CheckReport& report,
                   StoreError& error) {
  // The file the door opens for topic n, by its name on the disk.
  const std::optional<fs::path> opened = FindPathIgnoringCase(directory / VoteFileName(n));
  // The file may have gone since the directory was listed; then the first listed name stands in.
  // `names` has at least one entry, since a topic enters the map only with a name.
  const std::string name = opened ? opened->filename().string() : names.front();
  if (names.size() > 1) {
    std::string all;
    for (const std::string& each : names) all += (all.empty() ? "" : ", ") + each;
    report.findings.push_back(
        {name, "topic " + std::to_string(n) + " has more than one vote file: " + all, false, ""});
  }
  if (n > topics.doorCount) {
    report.findings.push_back({name,
                               "holds votes of topic " + std::to_string(n) +
                                   ", which does not exist (the poll has " +
                                   Plural(topics.doorCount, "topic") + ")",
                               false, ""});
  }
  const std::optional<CheckedFile> votes =
      ReadCheckedFile(directory, name, VoteRecord::kSize, options, report, error);
  if (!votes) return false;
  // Topic n is at index n - 1. A topic the door counts only through a torn tail, or one that does
  // not exist, has no whole record; the null pointer then turns off the check against its choices.
  const TopicRecord* topic =
      n <= static_cast<int>(topics.records.size()) ? &topics.records[n - 1] : nullptr;
  for (std::string& problem : VoteRecordProblems(votes->records, topic)) {
    report.findings.push_back({name, std::move(problem), false, ""});
  }
  return true;
}

}  // namespace

// Findings that cannot be repaired keep `repaired` empty, so a single one of them makes this false
// even after a repairing run.
bool CheckReport::AllRepaired() const {
  for (const CheckFinding& finding : findings) {
    if (finding.repaired.empty()) return false;
  }
  return true;
}

// The topic file goes first because the vote files and the states are judged by its count, taken
// after any repair. `error` must come in ok, since the test after CheckStates relies on it. A
// failure gives up the whole report, but cuts already made in earlier files stay.
std::optional<CheckReport> CheckStore(const fs::path& directory, const CheckOptions& options,
                                      StoreError& error) {
  if (std::error_code ignored; !fs::is_directory(directory, ignored)) {
    error = {false, "There is no door directory " + directory.string()};
    return std::nullopt;
  }
  CheckReport report;
  CheckedTopics topics;
  // A missing topic file is no error: the count stays 0, and each vote file or state found is then
  // reported as having no topic.
  if (FindPathIgnoringCase(directory / kTopicFileName)) {
    const std::optional<CheckedFile> file =
        ReadCheckedFile(directory, kTopicFileName, TopicRecord::kSize, options, report, error);
    if (!file) return std::nullopt;
    topics = {DecodeTopics(file->records), file->doorCount};
    for (std::string& problem : TopicRecordProblems(topics.records)) {
      report.findings.push_back({kTopicFileName, std::move(problem), false, ""});
    }
  }
  const auto voteFiles = VoteFilesByTopic(directory, error);
  if (!voteFiles) return std::nullopt;
  for (const auto& [n, names] : *voteFiles) {
    if (!CheckVoteFile(directory, n, names, topics, options, report, error)) return std::nullopt;
  }
  CheckStates(directory, topics.doorCount, report, error);
  if (!error.ok) return std::nullopt;
  return report;
}

}  // namespace pollwright
