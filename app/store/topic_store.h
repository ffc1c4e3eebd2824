// The poll's data files in the door's directory: "TOPICS.DAT" (topic records) and one vote
// file per topic, "topic<n>.dat" (vote records), shared by every node. Files are opened by one
// screen and closed before it returns; names are matched without regard to case; appends are
// locked so nodes never overwrite each other, and a failed append leaves the file as it was.
//
// Every operation that can fail reports it through its last parameter, a StoreError.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/store/data_file.h"
#include "app/store/topic_records.h"

namespace pollwright {

class TopicFile {
 public:
  // Opens (creating it empty when missing) "TOPICS.DAT" in `directory`.
  static std::optional<TopicFile> Open(const std::filesystem::path& directory, OpenMode mode,
                                       StoreError& error);
  static std::optional<TopicFile> Open(const std::filesystem::path& directory,
                                       const FileAccess& access, StoreError& error);
  TopicFile(TopicFile&& other) noexcept;
  TopicFile& operator=(TopicFile&& other) noexcept;
  ~TopicFile();

  // Records in the file by the rounding rule: (length + 227) / 455, at most 32767; 0 when the
  // file cannot be read.
  std::int16_t TopicCount(StoreError& error) const;
  // Record n, 1 <= n <= TopicCount(); a record only partly present reads its missing bytes as
  // spaces.
  TopicRecord ReadTopic(int n, StoreError& error) const;
  // The same into `record` (all spaces on failure), reusing its storage: the way to read a
  // long run of topics without an allocation per topic.
  void ReadTopic(int n, TopicRecord& record, StoreError& error) const;
  // The topic text alone of record n into `text` (all spaces on failure), reusing its storage.
  void ReadTopicText(int n, std::string& text, StoreError& error) const;
  // Writes the record after the last record present at the moment of writing; true when it
  // was written.
  bool AppendTopic(const TopicRecord& record, StoreError& error);
  void Close();

 private:
  explicit TopicFile(DataFile file);
  DataFile file_;
};

// "TOPICS.DAT".
inline constexpr const char* kTopicFileName = "TOPICS.DAT";

// Deletes "TOPICS.DAT" (called when a listing found it empty), found without regard to case.
// A missing file is no error; a file another node has added a topic to meanwhile is kept.
bool RemoveEmptyTopicFile(const std::filesystem::path& directory, StoreError& error);

// "topic" + n + ".dat".
std::string VoteFileName(int topicNumber);

enum class VoteOutcome { Stored, AlreadyVoted, Refused, Failed };

// Asked under the vote file's lock whether the topic still takes votes: true to refuse the
// vote; `error` set when it cannot tell.
using VoteGate = std::function<bool(StoreError& error)>;

// The votes of one topic: how many records, and how many name each choice ('1' to '6'); a
// record whose digit names no choice counts only as a voter.
struct VoteTally {
  std::int16_t voters = 0;
  std::array<std::int16_t, TopicRecord::kChoices> counters{};
};

class VoteFile {
 public:
  // Opens (creating it empty when missing) the vote file of topic `topicNumber`.
  static std::optional<VoteFile> Open(const std::filesystem::path& directory, int topicNumber,
                                      StoreError& error);
  static std::optional<VoteFile> Open(const std::filesystem::path& directory, int topicNumber,
                                      const FileAccess& access, StoreError& error);
  VoteFile(VoteFile&& other) noexcept;
  VoteFile& operator=(VoteFile&& other) noexcept;
  ~VoteFile();

  // (length + 15) / 31, at most 32767; 0 when the file cannot be read.
  std::int16_t VoteCount(StoreError& error) const;
  // True at the first record whose name, trailing spaces removed, equals `name` cut to 30
  // bytes with trailing spaces removed; exact byte comparison.
  bool HasVoted(std::string_view name, StoreError& error) const;
  // The has-voted check and the append under one lock, so one caller on two nodes cannot
  // vote twice on a topic. `refuses`, when given, is asked under that lock too, so a topic
  // closed by someone who held the lock while closing it takes no vote after that.
  VoteOutcome AppendVoteIfNotVoted(std::string_view name, char digit, StoreError& error);
  VoteOutcome AppendVoteIfNotVoted(std::string_view name, char digit, const VoteGate& refuses,
                                   StoreError& error);
  VoteRecord ReadVote(int i, StoreError& error) const;
  // Every record read under one lock, the digit taken in place; empty (with `error`) when the
  // file cannot be read.
  std::optional<VoteTally> Tally(StoreError& error) const;
  void Close();

 private:
  explicit VoteFile(DataFile file);
  DataFile file_;
};

}  // namespace pollwright
