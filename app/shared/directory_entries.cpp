// Reading a directory's entries a block at a time.
#include "app/shared/directory_entries.h"

#include <fcntl.h>
#include <unistd.h>

namespace pollwright {

DirectoryEntries::~DirectoryEntries() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool DirectoryEntries::Open(const std::string& path) {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  filled_ = 0;
  next_ = 0;
  return descriptor_ >= 0;
}

const dirent64* DirectoryEntries::Next() {
  if (descriptor_ < 0) return nullptr;
  if (next_ >= filled_) {
    // Each block holds whole entries; 0 is the end and -1 a directory that cannot be read.
    filled_ = ::getdents64(descriptor_, block_, sizeof block_);
    next_ = 0;
    if (filled_ <= 0) {
      filled_ = 0;
      return nullptr;
    }
  }
  const auto* entry = reinterpret_cast<const dirent64*>(block_ + next_);
  next_ += entry->d_reclen;
  return entry;
}

}  // namespace pollwright
