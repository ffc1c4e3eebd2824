// The topic states' file in the door directory, "pollstate.txt". Readers take it as it is
// (it is only ever replaced whole, so they see the old text or the new, never a mix); a
// change is made under the file's lock, written to a new file and renamed over the old one,
// so a crash leaves the old states or the new ones, never half of them. The door only reads
// it; a copy of the door that does not know the file never opens it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/store/data_file.h"
#include "app/store/file_lock.h"
#include "app/store/topic_states.h"

namespace pollwright {

inline constexpr const char* kStateFileName = "pollstate.txt";

// The states in `directory` (none when the file is not there); nothing, with `error` set,
// when the file is there but cannot be read.
std::optional<TopicStates> ReadTopicStates(const std::filesystem::path& directory,
                                           StoreError& error);

// Applies `change` to the states as they are under the lock and writes the result, unless
// `change` answers false (nothing to write). The lock is waited for at most `wait`.
StoreError UpdateTopicStates(const std::filesystem::path& directory,
                             const std::function<bool(TopicStates&)>& change, LockWait wait);

}  // namespace pollwright
