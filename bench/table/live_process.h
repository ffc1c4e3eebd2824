// A process measured from outside, as the BBS would run it: started in a directory of its own
// with one end of a socket pair as its line on descriptor 3, read and typed to by the
// measurement, and looked at through /proc (processor time, context switches).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pollwright::bench {

class LiveProcess {
 public:
  // Starts `argv` in `directory` with `environment` added to a clean one (PATH, TZ kept).
  LiveProcess(const std::vector<std::string>& argv, const std::filesystem::path& directory,
              const std::vector<std::string>& environment);
  ~LiveProcess();  // kills the process
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;

  pid_t Pid() const { return pid_; }
  int Line() const { return line_; }
  const std::string& Received() const { return received_; }
  void Send(std::string_view bytes);
  // Takes what has arrived (non-blocking); false when the line has closed.
  bool Take();
  // Reads until `text` arrives at or after byte `from`; false when `limit` passes first.
  bool WaitFor(std::string_view text, std::size_t from = 0,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Reads until `first` or `second` arrives at or after byte `from`: where the earlier of
  // them starts, or npos when `limit` passes first.
  std::size_t WaitForEither(std::string_view first, std::string_view second, std::size_t from,
                            std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Reads until `count` bytes have arrived in all.
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Reads whatever arrives for `span`.
  void Drain(std::chrono::milliseconds span);

 private:
  pid_t pid_ = -1;
  int line_ = -1;
  std::string received_;
};

// Processor time the process has used so far, in nanoseconds (/proc/PID/schedstat).
std::int64_t CpuNanoseconds(pid_t pid);

}  // namespace pollwright::bench
