// One data file of the poll: a run of fixed-length records shared by every node. Opening
// finds the file without regard to case and creates it when missing; reads and appends take
// an open-file-description lock on the whole file, so an append lands at the end of the last
// record present at that moment and a reader never sees half a record; an append that cannot
// be written whole is undone, so no file ever holds a partial record.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/store/file_lock.h"

namespace pollwright {

// How every operation of the store that can fail reports it: through its last parameter, a
// StoreError set to `ok` false and `message` in plain words for the caller and the status
// row, e.g. "Could not write TOPICS.DAT: No space left on device"; left as it is on success.
struct StoreError {
  bool ok = true;
  std::string message;
};

enum class OpenMode { ReadOnly, ReadWrite };

// What opening does with a file that is not there: the door creates it empty; the sysop's
// tools, which write nothing unless told to, report it.
enum class IfMissing { Create, Fail };

// How a file is opened and locked: the door's way by default.
struct FileAccess {
  OpenMode mode = OpenMode::ReadWrite;
  IfMissing ifMissing = IfMissing::Create;
  LockWait wait;
};

// Records in a file of `length` bytes: the length divided by the record size, rounded to the
// nearest whole number (record sizes are odd, so never half-way), at most 32767.
std::int16_t RecordCountOfLength(off_t length, std::size_t recordSize);

class DataFile {
 public:
  static constexpr std::int16_t kMaxRecords = 32767;

  // A lock on the whole file, held while the object lives.
  class Lock {
   public:
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) = delete;
    ~Lock();
    bool ForWriting() const { return forWriting_; }

   private:
    friend class DataFile;
    Lock(int descriptor, bool forWriting) : descriptor_(descriptor), forWriting_(forWriting) {}
    int descriptor_ = -1;
    bool forWriting_ = false;
  };

  // Opens `name` in `directory`, matched without regard to case; a missing file is created
  // empty under the name as written, in either mode, or reported as `ifMissing` says.
  static std::optional<DataFile> Open(const std::filesystem::path& directory, std::string name,
                                      std::size_t recordSize, OpenMode mode, StoreError& error,
                                      IfMissing ifMissing = IfMissing::Create);
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  ~DataFile();

  // Every later lock waits at most `wait` for other processes' locks.
  void LimitLockWait(LockWait wait) { lockWait_ = wait; }

  std::optional<Lock> LockForReading(StoreError& error) const;
  // Fails for a file opened for reading only. Should the file have been deleted by name while
  // this node held it open, it is opened again by name first, so an append is never lost in
  // an unlinked file.
  std::optional<Lock> LockForWriting(StoreError& error);

  // Under a lock held by the caller:
  std::int16_t RecordCount(const Lock& lock, StoreError& error) const;
  // The file's length in bytes.
  std::optional<off_t> Length(const Lock& lock, StoreError& error) const;
  // Cuts the file to `length` bytes; only under a lock for writing.
  StoreError CutTo(const Lock& lock, off_t length);
  // The bytes of `count` records from record `first` (numbered from 1), in one read; fewer
  // bytes at the end of the file, so the last record may be short.
  std::optional<std::string> ReadRecords(const Lock& lock, int first, int count,
                                         StoreError& error) const;
  // Writes `record` (one record's bytes) as the record after the last one present; true when
  // it was written.
  bool AppendRecord(const Lock& lock, std::string_view record, StoreError& error);

  // Each under a lock of its own:
  std::int16_t RecordCount(StoreError& error) const;
  // Record n, 1 <= n <= RecordCount(), valid until the next read from this file; missing bytes
  // of a last record only partly present are left out. Whole records are served from a block
  // read ahead, since records never change once written.
  std::optional<std::string_view> ViewRecord(int n, StoreError& error) const;
  bool AppendRecord(std::string_view record, StoreError& error);

  void Close();

 private:
  DataFile(std::filesystem::path directory, std::string name, std::size_t recordSize, OpenMode mode,
           int descriptor);
  std::optional<off_t> LengthUnderLock(StoreError& error) const;
  std::optional<std::string> ReadBytes(off_t offset, std::size_t size, StoreError& error) const;
  // Reads into `bytes`, reusing its storage; `bytes` is left empty on failure.
  bool ReadBytesInto(std::string& bytes, off_t offset, std::size_t size, StoreError& error) const;
  StoreError Failure(std::string_view action, int errorNumber) const;

  std::filesystem::path directory_;
  std::string name_;
  std::size_t recordSize_ = 1;
  OpenMode mode_ = OpenMode::ReadOnly;
  int descriptor_ = -1;
  LockWait lockWait_;
  // Whole records read earlier: [readAheadStart_, readAheadStart_ + readAhead_.size()).
  mutable std::string readAhead_;
  mutable off_t readAheadStart_ = 0;
};

// Deletes `name` in `directory` (matched without regard to case) if it is still empty once
// locked; a missing file, or one that another node has written to meanwhile, is left alone
// without error. False when the file could not be checked or deleted.
bool RemoveEmptyDataFile(const std::filesystem::path& directory, std::string_view name,
                         StoreError& error);

}  // namespace pollwright
