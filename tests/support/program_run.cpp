// A program run with its output caught in files and its end awaited through a process
// descriptor, so the wait blocks with a bound instead of polling.
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAndRemove(const std::string& path) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  ::unlink(path.c_str());
  return text;
}

int TemporaryFile(std::string& path) {
  path = (fs::temp_directory_path() / "pw-run-XXXXXX").string();
  return ::mkstemp(path.data());
}

[[noreturn]] void StartChild(const std::vector<std::string>& command, const fs::path& directory,
                             int out, int errors) {
  ::dup2(out, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  const int none = ::open("/dev/null", O_RDONLY);
  ::dup2(none, STDIN_FILENO);
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Waits for `pid` to end within `limit`; kills it when it does not.
std::optional<int> Wait(pid_t pid, std::chrono::milliseconds limit) {
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  pollfd ready{handle, POLLIN, 0};
  const bool ended = handle >= 0 && ::poll(&ready, 1, static_cast<int>(limit.count())) == 1;
  if (handle >= 0) ::close(handle);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& command, const fs::path& workingDirectory,
                      std::chrono::milliseconds limit) {
  std::string outPath;
  std::string errorsPath;
  const int out = TemporaryFile(outPath);
  const int errors = TemporaryFile(errorsPath);
  const pid_t pid = ::fork();
  if (pid == 0) StartChild(command, workingDirectory, out, errors);
  ::close(out);
  ::close(errors);
  ProgramRun run;
  run.status = Wait(pid, limit);
  run.out = ReadAndRemove(outPath);
  run.errors = ReadAndRemove(errorsPath);
  return run;
}

ProgramRun RunPollTool(const std::vector<std::string>& words, const fs::path& workingDirectory) {
  std::vector<std::string> command = {POLLWRIGHT_BINARY, "poll"};
  command.insert(command.end(), words.begin(), words.end());
  return RunProgram(command, workingDirectory);
}

}  // namespace pollwright::testing
