// Running a program to its end: fork and exec, both output pipes read as they fill (so a
// chatty program never blocks), then its exit status.
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

// Runs a child process and collects what it writes. RunProgram makes two pipes and forks;
// ExecChild turns the child into the program while ReadUntilClosed drains both pipes in the
// parent. One deadline, fixed before the fork, bounds the reading, which ends when both pipes are
// closed and not when the child exits. The child is reaped after that, and its status goes into
// the result.
extern char** environ;

namespace pollwright::testing {
namespace {

// Close-on-exec keeps the original pipe ends out of the program; the copies dup2 makes at 1 and 2
// do not carry the flag and stay open.
void MakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
}

[[noreturn]] void ExecChild(const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory,
                            const std::vector<std::string>& environment, int out, int err) {
  // The new session also makes the child leader of a process group numbered by its pid, which
  // kill(-pid) in RunProgram relies on.
  setsid();
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  const int devnull = open("/dev/null", O_RDONLY);
  dup2(devnull, 0);
  dup2(out, 1);
  dup2(err, 2);
  // putenv stores the pointer and copies nothing, so the strings must live until the exec.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Reads both pipes until both are closed or the deadline passes; false at the deadline.
bool ReadUntilClosed(int out, int err, ProgramResult& result,
                     std::chrono::steady_clock::time_point deadline) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll ignores a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;  // closed by the caller
        --open;
      }
    }
  }
  return true;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds limit) {
  int out[2];
  int err[2];
  MakePipe(out);
  MakePipe(err);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) ExecChild(arguments, directory, environment, out[1], err[1]);
  // While the parent held a write end open, read would never report the end of the output.
  close(out[1]);
  close(err[1]);
  ProgramResult result;
  if (!ReadUntilClosed(out[0], err[0], result, deadline)) {
    result.timedOut = true;
    // The group goes first, to take along processes the program started; the second kill reaches a
    // child that has not yet called setsid.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  for (int fd : {out[0], err[0]}) close(fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!result.timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

std::string Describe(const ProgramResult& result) {
  std::string text = result.timedOut     ? "still running at the time bound"
                     : result.exitStatus ? "status " + std::to_string(*result.exitStatus)
                                         : "killed by a signal";
  return text + ", standard output: \"" + result.output + "\", standard error: \"" + result.errors +
         "\"";
}

}  // namespace pollwright::testing
