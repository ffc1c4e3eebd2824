// Locked, case-insensitive access to the poll's record files: open-file-description locks on
// the whole file (dropped only when this description is closed, and honoured on network file
// systems), the end of the file found under the lock, each record written in one write and
// cut back off again when the write fails part-way.
#include "app/store/data_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "app/shared/case_insensitive_path.h"
#include "app/store/file_lock.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// Whole records read ahead at a time by ViewRecord.
constexpr std::size_t kReadAheadBytes = 64 * 1024;
// How often a writer opens the file again after finding it deleted under its lock.
constexpr int kReopenAttempts = 16;

std::string ErrorText(int errorNumber) {
  return std::error_code(errorNumber, std::generic_category()).message();
}

// A failed operation: `error` says why, the answer is false.
bool Fails(StoreError& error, std::string message) {
  error = {false, std::move(message)};
  return false;
}

int OpenDescriptor(const fs::path& path, OpenMode mode, int extraFlags, int& descriptor) {
  int flags = O_CLOEXEC | extraFlags;
  switch (mode) {
    case OpenMode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  do {
    descriptor = ::open(path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor < 0 ? errno : 0;
}

// Opens `name` in `directory`, matched without regard to case; a missing file is created under
// the name as written. 0 or the error number.
int OpenCreating(const fs::path& directory, const std::string& name, OpenMode mode,
                 int& descriptor) {
  return OpenDescriptor(ResolvePathIgnoringCase(directory / name), mode, O_CREAT, descriptor);
}

// The same for a file that must already be there: ENOENT when it is not.
int OpenExisting(const fs::path& directory, const std::string& name, OpenMode mode,
                 int& descriptor) {
  const std::optional<fs::path> path = FindPathIgnoringCase(directory / name);
  if (!path) return ENOENT;
  return OpenDescriptor(*path, mode, 0, descriptor);
}

// Writing past the file-size limit raises SIGXFSZ, whose default action ends the process;
// ignored, the write fails with EFBIG instead and is undone like any other failed write. A
// handler installed elsewhere is left in place.
void IgnoreFileSizeSignal() {
  struct sigaction current = {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// Writes all of `bytes` at `offset`. 0 or the error number; a write that makes no progress
// counts as a full disk.
int WriteAll(int descriptor, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(descriptor, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return 0;
}

}  // namespace

std::int16_t RecordCountOfLength(off_t length, std::size_t recordSize) {
  if (length <= 0) return 0;
  const off_t size = static_cast<off_t>(recordSize);
  const off_t count = (length + size / 2) / size;
  return static_cast<std::int16_t>(std::min<off_t>(count, DataFile::kMaxRecords));
}

DataFile::Lock::Lock(Lock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), forWriting_(other.forWriting_) {}

DataFile::Lock::~Lock() {
  if (descriptor_ >= 0) SetWholeFileLock(descriptor_, F_UNLCK);
}

DataFile::DataFile(fs::path directory, std::string name, std::size_t recordSize, OpenMode mode,
                   int descriptor)
    : directory_(std::move(directory)),
      name_(std::move(name)),
      recordSize_(recordSize),
      mode_(mode),
      descriptor_(descriptor) {}

DataFile::DataFile(DataFile&& other) noexcept
    : directory_(std::move(other.directory_)),
      name_(std::move(other.name_)),
      recordSize_(other.recordSize_),
      mode_(other.mode_),
      descriptor_(std::exchange(other.descriptor_, -1)),
      lockWait_(other.lockWait_),
      readAhead_(std::move(other.readAhead_)),
      readAheadStart_(other.readAheadStart_) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this == &other) return *this;
  Close();
  directory_ = std::move(other.directory_);
  name_ = std::move(other.name_);
  recordSize_ = other.recordSize_;
  mode_ = other.mode_;
  descriptor_ = std::exchange(other.descriptor_, -1);
  lockWait_ = other.lockWait_;
  readAhead_ = std::move(other.readAhead_);
  readAheadStart_ = other.readAheadStart_;
  return *this;
}

DataFile::~DataFile() { Close(); }

void DataFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  readAhead_.clear();
}

std::optional<DataFile> DataFile::Open(const fs::path& directory, std::string name,
                                       std::size_t recordSize, OpenMode mode, StoreError& error,
                                       IfMissing ifMissing) {
  int descriptor = -1;
  int failure = 0;
  switch (ifMissing) {
    case IfMissing::Create:
      failure = OpenCreating(directory, name, mode, descriptor);
      break;
    case IfMissing::Fail:
      failure = OpenExisting(directory, name, mode, descriptor);
      break;
  }
  if (failure != 0) {
    error = {false, "Could not open " + name + ": " + ErrorText(failure)};
    return std::nullopt;
  }
  return DataFile(directory, std::move(name), recordSize, mode, descriptor);
}

StoreError DataFile::Failure(std::string_view action, int errorNumber) const {
  if (errorNumber == ETIMEDOUT) {
    return {false,
            "Could not " + std::string(action) + " " + name_ + ": another program keeps it locked"};
  }
  return {false, "Could not " + std::string(action) + " " + name_ + ": " + ErrorText(errorNumber)};
}

std::optional<DataFile::Lock> DataFile::LockForReading(StoreError& error) const {
  const int failure = descriptor_ < 0 ? EBADF : SetWholeFileLock(descriptor_, F_RDLCK, lockWait_);
  if (failure != 0) {
    error = Failure("read", failure);
    return std::nullopt;
  }
  return Lock(descriptor_, false);
}

std::optional<DataFile::Lock> DataFile::LockForWriting(StoreError& error) {
  if (mode_ == OpenMode::ReadOnly) {
    error = {false, "Could not write " + name_ + ": it is open for reading only"};
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    {
      const int failure =
          descriptor_ < 0 ? EBADF : SetWholeFileLock(descriptor_, F_WRLCK, lockWait_);
      if (failure != 0) {
        error = Failure("write", failure);
        return std::nullopt;
      }
      Lock lock(descriptor_, true);
      struct stat status = {};
      if (::fstat(descriptor_, &status) != 0) {
        error = Failure("write", errno);
        return std::nullopt;
      }
      if (status.st_nlink > 0) return lock;
    }
    // Another node deleted the file (it was empty) while this one held it open: writing to
    // the unlinked file would lose the record, so take the file that now has the name.
    int descriptor = -1;
    if (const int failure = OpenCreating(directory_, name_, mode_, descriptor)) {
      error = Failure("open", failure);
      return std::nullopt;
    }
    Close();
    descriptor_ = descriptor;
  }
  error = {false, "Could not write " + name_ + ": it keeps being deleted"};
  return std::nullopt;
}

std::optional<off_t> DataFile::LengthUnderLock(StoreError& error) const {
  struct stat status = {};
  if (::fstat(descriptor_, &status) != 0) {
    error = Failure("read", errno);
    return std::nullopt;
  }
  return status.st_size;
}

std::optional<std::string> DataFile::ReadBytes(off_t offset, std::size_t size,
                                               StoreError& error) const {
  std::string bytes;
  if (!ReadBytesInto(bytes, offset, size, error)) return std::nullopt;
  return bytes;
}

bool DataFile::ReadBytesInto(std::string& bytes, off_t offset, std::size_t size,
                             StoreError& error) const {
  bytes.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n =
        ::pread(descriptor_, bytes.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      error = Failure("read", errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

std::optional<off_t> DataFile::Length(const Lock&, StoreError& error) const {
  return LengthUnderLock(error);
}

StoreError DataFile::CutTo(const Lock& lock, off_t length) {
  if (!lock.ForWriting()) return {false, "Could not cut " + name_ + ": not locked for writing"};
  while (::ftruncate(descriptor_, length) != 0) {
    if (errno != EINTR) return Failure("cut", errno);
  }
  readAhead_.clear();
  return {};
}

std::int16_t DataFile::RecordCount(const Lock&, StoreError& error) const {
  const std::optional<off_t> length = LengthUnderLock(error);
  return length ? RecordCountOfLength(*length, recordSize_) : 0;
}

std::int16_t DataFile::RecordCount(StoreError& error) const {
  const std::optional<Lock> lock = LockForReading(error);
  return lock ? RecordCount(*lock, error) : 0;
}

std::optional<std::string> DataFile::ReadRecords(const Lock&, int first, int count,
                                                 StoreError& error) const {
  if (first < 1 || count < 0) return std::string();
  const off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(recordSize_);
  return ReadBytes(offset, static_cast<std::size_t>(count) * recordSize_, error);
}

std::optional<std::string_view> DataFile::ViewRecord(int n, StoreError& error) const {
  const off_t size = static_cast<off_t>(recordSize_);
  const off_t offset = static_cast<off_t>(n - 1) * size;
  const off_t aheadEnd = readAheadStart_ + static_cast<off_t>(readAhead_.size());
  if (n >= 1 && offset >= readAheadStart_ && offset + size <= aheadEnd) {
    return std::string_view(readAhead_)
        .substr(static_cast<std::size_t>(offset - readAheadStart_), recordSize_);
  }
  const std::optional<Lock> lock = LockForReading(error);
  if (!lock) return std::nullopt;
  const std::optional<off_t> length = LengthUnderLock(error);
  if (!length) return std::nullopt;
  if (n < 1 || n > RecordCountOfLength(*length, recordSize_)) {
    error = {false, "Could not read " + name_ + ": record " + std::to_string(n) + " is not there"};
    return std::nullopt;
  }
  const std::size_t block = std::max<std::size_t>(1, kReadAheadBytes / recordSize_) * recordSize_;
  const std::size_t wanted =
      std::min<std::size_t>(block, static_cast<std::size_t>(*length - offset));
  // Everything read under the lock is final: records are only ever appended.
  readAheadStart_ = offset;
  if (!ReadBytesInto(readAhead_, offset, wanted, error)) return std::nullopt;
  return std::string_view(readAhead_).substr(0, recordSize_);
}

bool DataFile::AppendRecord(const Lock& lock, std::string_view record, StoreError& error) {
  if (!lock.ForWriting()) return Fails(error, "Could not write " + name_ + ": it is not locked");
  if (record.size() != recordSize_) {
    return Fails(error, "Could not write " + name_ + ": the record has the wrong length");
  }
  const std::optional<off_t> length = LengthUnderLock(error);
  if (!length) return false;
  const std::int16_t present = RecordCountOfLength(*length, recordSize_);
  if (present >= kMaxRecords) {
    return Fails(error, "Could not write " + name_ + ": it holds " + std::to_string(kMaxRecords) +
                            " records, the most it can");
  }
  // The new record goes where the rounding rule puts the next one: a stray tail shorter than
  // half a record is overwritten (and kept for the undo), a longer one is filled up with
  // spaces, so the record numbers stay aligned with the byte offsets.
  const off_t offset = static_cast<off_t>(present) * static_cast<off_t>(recordSize_);
  std::string bytes;
  std::string strayTail;
  off_t writeAt = offset;
  if (offset >= *length) {
    bytes.assign(static_cast<std::size_t>(offset - *length), ' ');
    writeAt = *length;
  } else {
    std::optional<std::string> tail =
        ReadBytes(offset, static_cast<std::size_t>(*length - offset), error);
    if (!tail) return false;
    strayTail = std::move(*tail);
  }
  bytes.append(record);

  IgnoreFileSizeSignal();
  const int failure = WriteAll(descriptor_, bytes, writeAt);
  if (failure == 0) return true;
  // Leave the file exactly as it was: cut off what did get written, put back the tail.
  (void)::ftruncate(descriptor_, *length);
  if (!strayTail.empty()) (void)WriteAll(descriptor_, strayTail, offset);
  error = Failure("write", failure);
  return false;
}

bool DataFile::AppendRecord(std::string_view record, StoreError& error) {
  const std::optional<Lock> lock = LockForWriting(error);
  return lock && AppendRecord(*lock, record, error);
}

bool RemoveEmptyDataFile(const fs::path& directory, std::string_view name, StoreError& error) {
  const std::string shown(name);
  const auto failure = [&shown](int errorNumber) -> StoreError {
    return {false, "Could not delete " + shown + ": " + ErrorText(errorNumber)};
  };
  const std::optional<fs::path> path = FindPathIgnoringCase(directory / shown);
  if (!path) return true;
  int descriptor = -1;
  if (const int opened = OpenDescriptor(*path, OpenMode::ReadOnly, 0, descriptor)) {
    if (opened == ENOENT) return true;
    error = failure(opened);
    return false;
  }
  // A read lock is enough to keep every appending node out while the file is checked and
  // deleted; one that was waiting then finds the file gone and opens it again by name.
  StoreError result;
  struct stat held = {};
  struct stat named = {};
  if (const int locking = SetWholeFileLock(descriptor, F_RDLCK)) {
    result = failure(locking);
  } else if (::fstat(descriptor, &held) != 0) {
    result = failure(errno);
  } else if (S_ISDIR(held.st_mode)) {
    result = failure(EISDIR);
  } else if (S_ISREG(held.st_mode) && held.st_size == 0 && ::stat(path->c_str(), &named) == 0 &&
             named.st_ino == held.st_ino && named.st_dev == held.st_dev &&
             ::unlink(path->c_str()) != 0 && errno != ENOENT) {
    result = failure(errno);
  }
  ::close(descriptor);
  if (result.ok) return true;
  error = std::move(result);
  return false;
}

}  // namespace pollwright
