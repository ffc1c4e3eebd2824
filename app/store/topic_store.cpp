// The topic file and the vote files over the locked data-file module: counting, reading,
// appending, and finding a voter in a vote file.
#include "app/store/topic_store.h"

#include <algorithm>
#include <utility>

#include "app/shared/padded_text.h"

namespace pollwright {
namespace {

// Vote records scanned per read when looking for a voter (about 124 KiB).
constexpr int kVotesPerRead = 4096;

// Looks through every vote record for `name` under a lock the caller holds; nothing when the
// file cannot be read (`error` says why).
// Hands `visit` the bytes of the vote records under `lock`, a block of whole records at a time
// (the last record may be short), until it answers true; then true. Empty on a failed read.
template <typename Visit>
std::optional<bool> VisitVoteBlocks(const DataFile& file, const DataFile::Lock& lock,
                                    StoreError& error, Visit visit) {
  // Failures are gathered here first, so the caller's `error` is written only when a read fails.
  StoreError failure;
  const int count = file.RecordCount(lock, failure);
  // Records are numbered from 1 and the last block is cut to what is left: with 5000 records the
  // first read takes 4096 from record 1, the second 904 from record 4097, and 8193 ends the loop.
  for (int first = 1; failure.ok && first <= count; first += kVotesPerRead) {
    const std::optional<std::string> bytes =
        file.ReadRecords(lock, first, std::min(kVotesPerRead, count - first + 1), failure);
    if (!bytes) break;
    if (visit(std::string_view(*bytes))) return true;
  }
  if (!failure.ok) {
    error = failure;
    return std::nullopt;
  }
  return false;
}

// An empty file gives false, while an empty optional means the question could not be answered; a
// caller about to add a vote must keep the two apart.
std::optional<bool> FindVoter(const DataFile& file, const DataFile::Lock& lock,
                              std::string_view name, StoreError& error) {
  // The name is cut to the field's width because a stored name cannot be longer: uncut, a 35-byte
  // name would never equal its 30-byte field.
  const std::string_view wanted =
      WithoutTrailingSpaces(name.substr(0, std::min(name.size(), VoteRecord::kNameWidth)));
  return VisitVoteBlocks(file, lock, error, [&](std::string_view records) {
    for (std::size_t at = 0; at < records.size(); at += VoteRecord::kSize) {
      // substr stops at the end of the block, so a short last record is compared by the bytes it
      // has.
      const std::string_view voter = records.substr(at, VoteRecord::kNameWidth);
      if (WithoutTrailingSpaces(voter) == wanted) return true;
    }
    return false;
  });
}

}  // namespace

std::optional<TopicFile> TopicFile::Open(const std::filesystem::path& directory, OpenMode mode,
                                         StoreError& error) {
  return Open(directory, FileAccess{mode, IfMissing::Create, std::nullopt}, error);
}

std::optional<TopicFile> TopicFile::Open(const std::filesystem::path& directory,
                                         const FileAccess& access, StoreError& error) {
  std::optional<DataFile> file = DataFile::Open(directory, kTopicFileName, TopicRecord::kSize,
                                                access.mode, error, access.ifMissing);
  if (!file) return std::nullopt;
  // The wait limit is set before the file is moved into the object, so it is in place when the
  // caller gets it.
  file->LimitLockWait(access.wait);
  return TopicFile(std::move(*file));
}

TopicFile::TopicFile(DataFile file) : file_(std::move(file)) {}
TopicFile::TopicFile(TopicFile&& other) noexcept = default;
TopicFile& TopicFile::operator=(TopicFile&& other) noexcept = default;
TopicFile::~TopicFile() = default;

std::int16_t TopicFile::TopicCount(StoreError& error) const { return file_.RecordCount(error); }

TopicRecord TopicFile::ReadTopic(int n, StoreError& error) const {
  // A failed view is decoded as an empty record, so the caller must look at `error` to tell a
  // failure from a blank topic.
  return TopicRecord::Decode(file_.ViewRecord(n, error).value_or(std::string_view()));
}

void TopicFile::ReadTopic(int n, TopicRecord& record, StoreError& error) const {
  record.DecodeFrom(file_.ViewRecord(n, error).value_or(std::string_view()));
}

void TopicFile::ReadTopicText(int n, std::string& text, StoreError& error) const {
  TopicRecord::DecodeTopicText(file_.ViewRecord(n, error).value_or(std::string_view()), text);
}

bool TopicFile::AppendTopic(const TopicRecord& record, StoreError& error) {
  return file_.AppendRecord(record.Encode(), error);
}

void TopicFile::Close() { file_.Close(); }

bool RemoveEmptyTopicFile(const std::filesystem::path& directory, StoreError& error) {
  return RemoveEmptyDataFile(directory, kTopicFileName, error);
}

std::string VoteFileName(int topicNumber) { return "topic" + std::to_string(topicNumber) + ".dat"; }

std::optional<VoteFile> VoteFile::Open(const std::filesystem::path& directory, int topicNumber,
                                       StoreError& error) {
  return Open(directory, topicNumber, FileAccess{}, error);
}

std::optional<VoteFile> VoteFile::Open(const std::filesystem::path& directory, int topicNumber,
                                       const FileAccess& access, StoreError& error) {
  std::optional<DataFile> file =
      DataFile::Open(directory, VoteFileName(topicNumber), VoteRecord::kSize, access.mode, error,
                     access.ifMissing);
  if (!file) return std::nullopt;
  file->LimitLockWait(access.wait);
  return VoteFile(std::move(*file));
}

VoteFile::VoteFile(DataFile file) : file_(std::move(file)) {}
VoteFile::VoteFile(VoteFile&& other) noexcept = default;
VoteFile& VoteFile::operator=(VoteFile&& other) noexcept = default;
VoteFile::~VoteFile() = default;

std::int16_t VoteFile::VoteCount(StoreError& error) const { return file_.RecordCount(error); }

// False covers three cases: no such voter, no lock and a failed read; only `error` tells them
// apart. The lock object lives until the return, so the whole scan runs under it.
bool VoteFile::HasVoted(std::string_view name, StoreError& error) const {
  const std::optional<DataFile::Lock> lock = file_.LockForReading(error);
  return lock && FindVoter(file_, *lock, name, error).value_or(false);
}

VoteOutcome VoteFile::AppendVoteIfNotVoted(std::string_view name, char digit, StoreError& error) {
  // An empty gate tests false in the overload below, which then skips the question.
  return AppendVoteIfNotVoted(name, digit, VoteGate(), error);
}

// The write lock is taken before the gate is asked and kept past the append. With separate locks
// for search and append, another node could add the same name in between.
VoteOutcome VoteFile::AppendVoteIfNotVoted(std::string_view name, char digit,
                                           const VoteGate& refuses, StoreError& error) {
  const std::optional<DataFile::Lock> lock = file_.LockForWriting(error);
  if (!lock) return VoteOutcome::Failed;
  if (refuses) {
    const bool refused = refuses(error);
    // The error is looked at before the answer, which means nothing when the gate could not tell.
    // `error` must come in ok, or a gated vote fails here.
    if (!error.ok) return VoteOutcome::Failed;
    if (refused) return VoteOutcome::Refused;
  }
  const std::optional<bool> voted = FindVoter(file_, *lock, name, error);
  if (!voted) return VoteOutcome::Failed;
  if (*voted) return VoteOutcome::AlreadyVoted;
  const bool written =
      file_.AppendRecord(*lock, VoteRecord{std::string(name), digit}.Encode(), error);
  return written ? VoteOutcome::Stored : VoteOutcome::Failed;
}

std::optional<VoteTally> VoteFile::Tally(StoreError& error) const {
  const std::optional<DataFile::Lock> lock = file_.LockForReading(error);
  if (!lock) return std::nullopt;
  VoteTally tally;
  // The voters are counted under the same lock as the scan below, so an append from another node
  // cannot fall between the two.
  tally.voters = file_.RecordCount(*lock, error);
  if (!error.ok) return std::nullopt;
  // The digit is read where it stands in each record; a record cut short before it has none.
  const std::optional<bool> read =
      VisitVoteBlocks(file_, *lock, error, [&](std::string_view records) {
        // Each block starts on a record boundary, so with 30-byte names in 31-byte records the
        // digits stand at 30, 61, 92. In a 51-byte file only the one at 30 is read; the 20 bytes
        // after the first record still count as a voter by the rounding rule.
        for (std::size_t at = VoteRecord::kNameWidth; at < records.size();
             at += VoteRecord::kSize) {
          const char digit = records[at];
          // '3' adds to counters[2]; the range check keeps the index within 0 to 5.
          if (digit >= '1' && digit <= '6') ++tally.counters[static_cast<std::size_t>(digit - '1')];
        }
        return false;
      });
  if (!read) return std::nullopt;
  return tally;
}

VoteRecord VoteFile::ReadVote(int i, StoreError& error) const {
  return VoteRecord::Decode(file_.ViewRecord(i, error).value_or(std::string_view()));
}

void VoteFile::Close() { file_.Close(); }

}  // namespace pollwright
