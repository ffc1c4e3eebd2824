// Writing a file whole or not at all: the text goes to a new file beside it, flushed to the
// disk, then renamed over the name, so a reader or a crash finds the old contents or the new
// ones, never a part. A file that was there keeps its permissions; a new one gets those the
// umask allows.
#pragma once

#include <filesystem>
#include <string_view>

namespace pollwright {

// Writes all of `text` to `descriptor`; 0 or the error number (a write that makes no progress
// counts as a full disk).
int WriteAllTo(int descriptor, std::string_view text);

// Replaces (or creates) `path` with `text`; 0 or the error number, with nothing left behind
// on failure.
int ReplaceFileWhole(const std::filesystem::path& path, std::string_view text);

}  // namespace pollwright
