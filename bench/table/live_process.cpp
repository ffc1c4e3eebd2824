// Starting, reading and typing to a measured process, and reading its figures from /proc.
#include "bench/table/live_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace pollwright::bench {
namespace {

// The child sees just these variables, so other settings of the shell cannot change a measurement.
// One that is unset here is left out, not passed on empty.
std::vector<std::string> CleanEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (const char* kept : {"PATH", "TZ", "HOME"}) {
    if (const char* value = std::getenv(kept))
      environment.push_back(std::string(kept) + "=" + value);
  }
  environment.push_back("TERM=xterm-256color");
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

// The pointers lead into the strings themselves, which must stay alive and unchanged until exec;
// the closing null ends the list for execvpe.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

LiveProcess::LiveProcess(const std::vector<std::string>& argv,
                         const std::filesystem::path& directory,
                         const std::vector<std::string>& environment) {
  int ends[2];
  // Close-on-exec keeps both ends out of nodes started later, where a stray copy would hold this
  // line open after its own process had gone.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    throw std::runtime_error("socketpair");
  // Everything exec needs is built before the fork, so the child allocates no memory of its own.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = CleanEnvironment(environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(ends[1], 3);  // dup2 clears close-on-exec on the copy
    // A relative program path is looked up from the new directory. _exit leaves the parent's
    // buffered output and exit handlers alone.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // While the parent held this copy, a read would never report end of file after the child's exit.
  close(ends[1]);
  line_ = ends[0];
  // Take relies on this to stop once the line is empty. The child's end has its own flags and
  // stays blocking.
  fcntl(line_, F_SETFL, O_NONBLOCK);
}

LiveProcess::~LiveProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (line_ >= 0) close(line_);
}

void LiveProcess::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(line_, bytes.data(), bytes.size());
    // A write may take part of the bytes: 4 of 10 leaves 6 for the next turn. With the buffer
    // full, poll waits up to 100 ms for room.
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    if (n < 0) {
      pollfd room{line_, POLLOUT, 0};
      poll(&room, 1, 100);
    }
  }
}

bool LiveProcess::Take() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(line_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    // Zero means end of file and gives false; a failed read, normally an empty line, gives true.
    // Bytes read before either are kept.
    return n < 0;
  }
}

bool LiveProcess::WaitFor(std::string_view text, std::size_t from,
                          std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Steps back so that a text straddling the mark is found: for 17 characters and a mark of 100
    // the search starts at 83.
    const std::size_t start = from > text.size() ? from - text.size() : 0;
    if (received_.size() > start && received_.find(text, start) != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{line_, POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
    // A program may print and exit at once, so its last bytes are searched before giving up.
    if (!Take()) return received_.find(text, start) != std::string::npos;
  }
}

std::size_t LiveProcess::WaitForEither(std::string_view first, std::string_view second,
                                       std::size_t from, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::size_t start = std::min(from, received_.size());
    // npos is the largest value, so the minimum is the earlier match, or the one found. Unlike in
    // WaitFor, a match must begin at or after `from`.
    const std::size_t at = std::min(received_.find(first, start), received_.find(second, start));
    if (at != std::string::npos) return at;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::string::npos;
    pollfd ready{line_, POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
    if (!Take() && received_.size() == start) return std::string::npos;
  }
}

// `count` is the total since the start, not the bytes still to come, and more may have arrived on
// return.
bool LiveProcess::WaitForBytes(std::size_t count, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (received_.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{line_, POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
    if (!Take()) return received_.size() >= count;
  }
  return true;
}

void LiveProcess::Drain(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    pollfd ready{line_, POLLIN, 0};
    // The cast cuts 0.4 ms down to 0, which would make poll return at once and the loop spin; the
    // added 1 prevents that.
    poll(
        &ready, 1,
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) +
            1);
    if (!Take()) return;
  }
}

// The first field is the time spent on a processor. It stays 0 when the file cannot be read.
std::int64_t CpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  std::int64_t onCpu = 0;
  in >> onCpu;
  return onCpu;
}

}  // namespace pollwright::bench
