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

// How much of `bytes` holds every line a reader of `lineCount` lines may look at: through the
// line end of the last of them, or up to a Ctrl-Z before it. Empty while more is needed.
std::optional<std::size_t> LengthOfLines(std::string_view bytes, int lineCount) {
  const std::size_t endOfText = bytes.find(kEndOfText);
  const std::string_view text = bytes.substr(0, endOfText);
  std::size_t length = 0;
  for (int line = 0; line < lineCount; ++line) {
    const std::size_t end = text.find('\n', length);
    if (end == std::string_view::npos) {
      if (endOfText != std::string_view::npos) return endOfText;
      return std::nullopt;
    }
    length = end + 1;
  }
  return length;
}

// How much of `bytes` the reader of `kind` uses, once they hold all of it.
std::optional<std::size_t> NeededLength(DropFileKind kind, std::string_view bytes) {
  if (kind != DropFileKind::Pcboard) return LengthOfLines(bytes, DropFileLineCount(kind));
  if (bytes.size() < kPcboardRecordSize) return std::nullopt;
  return kPcboardRecordSize;
}

std::string SystemReason() { return std::generic_category().message(errno); }

// Reads from the start of the file until the reader has what it needs or the file ends, and
// gives the part of `bytes` the reader uses; empty with `error` set when the system refuses.
std::optional<std::string_view> ReadNeeded(int fd, DropFileKind kind, std::string& bytes,
                                           std::string& error) {
  constexpr std::size_t kChunk = 4096;
  std::optional<std::size_t> needed = NeededLength(kind, bytes);
  while (!needed && bytes.size() < kReadLimit) {
    const std::size_t held = bytes.size();
    const std::size_t want = kind == DropFileKind::Pcboard ? kPcboardRecordSize - held : kChunk;
    bytes.resize(held + want);
    const ssize_t got = ::read(fd, bytes.data() + held, want);
    bytes.resize(held + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot be read: " + SystemReason();
      return std::nullopt;
    }
    if (got == 0) break;
    needed = NeededLength(kind, bytes);
  }
  return std::string_view(bytes).substr(0, needed.value_or(bytes.size()));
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
  std::optional<std::string_view> needed;
  {
    ReadOnlyFile file(found);
    if (file.Descriptor() < 0) return Failure(name, "cannot be opened: " + SystemReason());
    std::string error;
    needed = ReadNeeded(file.Descriptor(), kind, bytes, error);
    if (!needed) return Failure(name, error);
  }
  DropFileResult result = ReadDropFileBytes(kind, *needed);
  if (!result.ok) result.error = name + " " + result.error;
  return result;
}

}  // namespace pollwright
