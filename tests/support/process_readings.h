// What the kernel and strace tell about a running process: a number from /proc/PID/status,
// the files it has mapped, and the total of an strace -c summary. Shared by the tests and the
// benchmarks that watch the real door.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace pollwright::testing {

// The number after `field` (for example "VmHWM:" or "voluntary_ctxt_switches:") in
// /proc/PID/status; -1 when the process or the field is not there.
long ProcessStatusNumber(pid_t pid, std::string_view field);

// The file names (without their folders) of every file mapped into the process, as
// /proc/PID/maps lists them: the program, the shared objects it loaded; empty when the
// process is not there.
std::set<std::string> MappedFileNames(pid_t pid);

// Whether one of `names` starts with `prefix`: a library by its SONAME or its name without
// the version ("libncursesw.so" for libncursesw.so.6.4).
bool HasNameStartingWith(const std::set<std::string>& names, std::string_view prefix);

// The number in the calls column of the "total" line of an `strace -c` summary; -1 when the
// summary has no such line.
long StraceTotalCalls(const std::filesystem::path& summary);

}  // namespace pollwright::testing
