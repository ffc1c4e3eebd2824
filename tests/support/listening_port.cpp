// Finding a process's listening port through /proc.
#include "support/listening_port.h"

#include <poll.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

constexpr const char* kLoopbackHex = "0100007F";  // 127.0.0.1 as /proc/net/tcp writes it
constexpr const char* kListenState = "0A";

// The socket inodes among the open descriptors of `pid`.
std::set<std::string> SocketInodes(pid_t pid) {
  std::set<std::string> inodes;
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  // For a process that has gone, the error code leaves the loop with nothing to visit, and the
  // empty set makes the caller try again.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    // "socket:[12345]" has 14 characters: skipping 8 and taking 14 - 9 = 5 leaves "12345".
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  return inodes;
}

int ListeningPortAmong(const std::set<std::string>& inodes) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
        timeout >> inode;
    if (state != kListenState || inodes.count(inode) == 0) continue;
    if (local.rfind(kLoopbackHex, 0) != 0) continue;
    // The port is in hexadecimal after the colon: "0100007F:1F90" gives 8080.
    return std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
  }
  return 0;
}

}  // namespace

int ListeningPortOf(pid_t pid, std::chrono::milliseconds limit) {
  int port = 0;
  // Descriptors and table are both read anew each round, because the process may open its port
  // some time after it starts. A result of 0 means none was found within the limit.
  WaitUntil([&] { return (port = ListeningPortAmong(SocketInodes(pid))) != 0; },
            [] { poll(nullptr, 0, 20); }, limit);
  return port;
}

}  // namespace pollwright::testing
