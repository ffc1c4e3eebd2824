// Whole-file open-file-description locks shared by the poll's files: a lock belongs to one open
// description (so closing another descriptor of the file never drops it) and is honoured on
// network file systems. The door waits for a lock as long as it takes, since nodes hold them
// only for one read or append; the sysop's tools wait at most a given time, so a file that a
// hung program keeps locked is reported instead of waited on for ever.
#pragma once

#include <chrono>
#include <optional>

namespace pollwright {

// How long to wait for another process's lock: nothing means as long as it takes.
using LockWait = std::optional<std::chrono::milliseconds>;

// Takes (F_RDLCK, F_WRLCK) or drops (F_UNLCK) the description's lock on the whole file.
// 0 or the error number; ETIMEDOUT when `wait` passed with the file still locked.
int SetWholeFileLock(int descriptor, short type, LockWait wait = std::nullopt);

}  // namespace pollwright
