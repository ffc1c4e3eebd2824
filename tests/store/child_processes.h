// Running test code in forked processes: one child whose text comes back through a pipe, or
// several children released at the same moment by closing a shared start pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace pollwright::testing {

struct ChildResult {
  bool exited = false;  // false when a signal ended the child
  int exitCode = -1;
  int signal = 0;
  std::string output;  // what the child handed back
};

inline ChildResult WaitForChild(pid_t pid) {
  ChildResult result;
  int status = 0;
  if (pid < 0) return result;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.exited = WIFEXITED(status);
  result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

// Runs `body` in a child process; the text it returns is the child's output.
inline ChildResult RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string text = body();
    std::size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  ChildResult result = WaitForChild(pid);
  result.output = std::move(output);
  return result;
}

// Forks `count` children that all wait on one pipe and start `body(index)` together when the
// parent closes it; the exit code of each child is what its body returned (0 to 255).
inline std::vector<ChildResult> RunChildrenTogether(int count,
                                                    const std::function<int(int)>& body) {
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::vector<pid_t> pids;
  for (int index = 0; index < count; ++index) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      ::_exit(body(index));
    }
    pids.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<ChildResult> results;
  for (const pid_t pid : pids) results.push_back(WaitForChild(pid));
  return results;
}

}  // namespace pollwright::testing
