// The file side of the drop-file readers: finds the file without regard to case, reads what
// its reader needs with the file opened for reading only and shared with the BBS (no lock),
// closes it at once and hands the bytes to the pure reader.
#include "app/dropfile/drop_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "app/dropfile/drop_file_readers.h"
#include "app/shared/case_insensitive_path.h"
#include "app/shared/text_file_lines.h"

namespace pollwright {
namespace {

// No real drop file comes near this; it only keeps a path to a device or a huge file from
// being read without end.
constexpr std::size_t kReadLimit = 1 << 20;

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

// Whether `bytes` already hold every line the reader may look at.
bool HoldsLines(std::string_view bytes, int lineCount) {
  if (bytes.find(kEndOfText) != std::string_view::npos) return true;
  return std::count(bytes.begin(), bytes.end(), '\n') >= lineCount;
}

bool HasEnough(DropFileKind kind, std::string_view bytes) {
  if (kind == DropFileKind::Pcboard) return bytes.size() >= kPcboardRecordSize;
  return HoldsLines(bytes, DropFileLineCount(kind));
}

std::string SystemReason() { return std::generic_category().message(errno); }

// Reads from the start of the file until the reader has what it needs or the file ends;
// false with `error` set when the system refuses.
bool ReadNeeded(int fd, DropFileKind kind, std::string& bytes, std::string& error) {
  char buffer[4096];
  while (!HasEnough(kind, bytes) && bytes.size() < kReadLimit) {
    const std::size_t want =
        kind == DropFileKind::Pcboard ? kPcboardRecordSize - bytes.size() : sizeof buffer;
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot be read: " + SystemReason();
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

DropFileResult Failure(const std::string& name, const std::string& reason) {
  return DropFileResult::Failure(name + " " + reason);
}

}  // namespace

DropFileResult ReadDropFile(DropFileKind kind, const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> found = FindPathIgnoringCase(path);
  if (!found) return Failure(path.string(), "not found");
  return ReadFoundDropFile(kind, *found, path.string());
}

DropFileResult ReadFoundDropFile(DropFileKind kind, const std::filesystem::path& found,
                                 const std::string& name) {
  std::string bytes;
  {
    ReadOnlyFile file(found);
    if (file.Descriptor() < 0) return Failure(name, "cannot be opened: " + SystemReason());
    std::string error;
    if (!ReadNeeded(file.Descriptor(), kind, bytes, error)) return Failure(name, error);
  }
  DropFileResult result = ReadDropFileBytes(kind, bytes);
  if (!result.ok) result.error = name + " " + result.error;
  return result;
}

}  // namespace pollwright
