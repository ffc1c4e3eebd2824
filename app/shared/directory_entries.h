// DirectoryEntries: the entries of one directory, read from the system a block at a time into
// the object itself, for a search that looks at each name once. Nothing is allocated: the
// door's start looks up its drop file this way, and a listing with its own heap buffer there
// costs more than the whole rest of the search.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>

namespace pollwright {

class DirectoryEntries {
 public:
  DirectoryEntries() = default;
  ~DirectoryEntries();
  DirectoryEntries(const DirectoryEntries&) = delete;
  DirectoryEntries& operator=(const DirectoryEntries&) = delete;

  // Opens `path` as a directory, in place of any opened before; false when it cannot be.
  bool Open(const std::string& path);
  // The open directory, for looking at an entry relative to it.
  int Descriptor() const { return descriptor_; }

  // The next entry ("." and ".." among them, in the system's order); nullptr at the end, or
  // when the directory cannot be read any further.
  const dirent64* Next();

 private:
  int descriptor_ = -1;
  ssize_t filled_ = 0;  // bytes of entries in the block
  ssize_t next_ = 0;    // where the next entry starts in it
  alignas(dirent64) char block_[4096];
};

}  // namespace pollwright
