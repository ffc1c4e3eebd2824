// Reading the topic states' file, and replacing it whole under its lock.
#include "app/store/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/shared/case_insensitive_path.h"
#include "app/shared/whole_file_reading.h"
#include "app/store/whole_file.h"

namespace pollwright {
namespace {

namespace fs = std::filesystem;

// How often a writer takes the file again after finding that another one replaced it.
constexpr int kRelockAttempts = 16;

StoreError Failure(std::string_view action, int errorNumber) {
  if (errorNumber == ETIMEDOUT) {
    return {false, "Could not " + std::string(action) + " " + kStateFileName +
                       ": another program keeps it locked"};
  }
  return {false, "Could not " + std::string(action) + " " + kStateFileName + ": " +
                     std::error_code(errorNumber, std::generic_category()).message()};
}

// An open descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

int OpenFile(const fs::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// True while `descriptor` is the file that `path` names (no writer has replaced it).
bool StillNamed(int descriptor, const fs::path& path) {
  struct stat held = {};
  struct stat named = {};
  return ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// One attempt at the change under the lock of the file `path` names now. Nothing when another
// writer replaced the file while this one waited for its lock: the caller tries again.
std::optional<StoreError> TryUpdate(const fs::path& path,
                                    const std::function<bool(TopicStates&)>& change,
                                    LockWait wait) {
  const Descriptor held(OpenFile(path, O_RDWR | O_CREAT));
  if (held.get() < 0) return Failure("write", errno);
  if (const int failure = SetWholeFileLock(held.get(), F_WRLCK, wait)) {
    return Failure("write", failure);
  }
  if (!StillNamed(held.get(), path)) return std::nullopt;
  std::string text;
  if (const int failure = ReadAllFrom(held.get(), text)) return Failure("read", failure);
  TopicStates states = ParseTopicStates(text);
  if (!change(states)) return StoreError{};
  if (const int failure = ReplaceFileWhole(path, FormatTopicStates(states))) {
    return Failure("write", failure);
  }
  return StoreError{};  // the lock goes with the descriptor
}

}  // namespace

std::optional<TopicStates> ReadTopicStates(const fs::path& directory, StoreError& error) {
  const std::optional<fs::path> path = FindPathIgnoringCase(directory / kStateFileName);
  if (!path) return TopicStates{};
  const Descriptor file(OpenFile(*path, O_RDONLY));
  if (file.get() < 0 && errno == ENOENT) return TopicStates{};
  std::string text;
  const int failure = file.get() < 0 ? errno : ReadAllFrom(file.get(), text);
  if (failure != 0) {
    error = Failure("read", failure);
    return std::nullopt;
  }
  return ParseTopicStates(text);
}

StoreError UpdateTopicStates(const fs::path& directory,
                             const std::function<bool(TopicStates&)>& change, LockWait wait) {
  const fs::path path = ResolvePathIgnoringCase(directory / kStateFileName);
  // A change that leaves the states as they are creates no file.
  if (std::error_code ignored; !fs::exists(path, ignored)) {
    TopicStates none;
    if (!change(none)) return {};
  }
  for (int attempt = 0; attempt < kRelockAttempts; ++attempt) {
    if (std::optional<StoreError> done = TryUpdate(path, change, wait)) return *done;
  }
  return {false, std::string("Could not write ") + kStateFileName + ": it keeps being replaced"};
}

}  // namespace pollwright
