// Binding the node's socket (replacing a stale one under a lock), accepting and refusing.
#include "doorkit/platform/console_listener.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "doorkit/platform/console_protocol.h"
#include "doorkit/platform/console_socket.h"
#include "doorkit/platform/run_directory.h"

namespace pollwright {
namespace {

// Gives one door the listening Unix socket of its node and hands out the connections made to it.
// OpenNodeSocket settles the node name and prepares the run directory, then ConsoleListener::Open
// binds the path while holding the node's lock, probing and replacing an existing socket file if
// nobody answers on it. Accept then filters peers by their identity, and Close takes the file away
// again. Failures while opening end in a null listener and a notice, so the door can run on
// without a socket.
constexpr int kBacklog = 8;

// Holds the node's lock file while the socket is probed and bound, so two doors starting at
// once never both decide that a socket is stale.
class NodeLock {
 public:
  explicit NodeLock(const std::string& path)
      : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
  }
  ~NodeLock() {
    // Closing the descriptor also drops the flock. The lock file itself stays, so the next door
    // locks the same file.
    if (descriptor_ >= 0) close(descriptor_);
  }
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

 private:
  int descriptor_;
};

// Binds and listens at `path` with mode 0600; -1 with errno set when it cannot.
int BindAt(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: with Linux's 108-byte sun_path the longest path is 107
  // characters.
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return -1;
  // bind creates the file with the mode the umask leaves, 0777 without 0177 being 0600, so it
  // never exists with wider access. The umask belongs to the whole process and is put back right
  // after.
  const mode_t previous = umask(0177);
  const int bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  umask(previous);
  if (bound != 0 || listen(descriptor, kBacklog) != 0) {
    // close may overwrite errno, and Open reads it to tell an address in use from other failures.
    const int error = bound != 0 ? bindError : errno;
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

// A socket at `path` that a live door answers on: its process id; 0 when it is stale.
pid_t LiveDoorAt(const std::string& path) {
  std::string ignored;
  int reason = 0;
  const int probe = ConnectToSocket(path, ignored, reason);
  if (probe < 0) return 0;
  const std::optional<PeerIdentity> peer = PeerOf(probe);
  close(probe);
  // A peer that answered but cannot be identified still counts as live: any non-zero result keeps
  // Open from unlinking its socket.
  return peer ? peer->pid : 1;
}

}  // namespace

ConsoleListener::ConsoleListener(int descriptor, std::string path, std::string node, ino_t inode)
    : descriptor_(descriptor), path_(std::move(path)), node_(std::move(node)), inode_(inode) {}

std::unique_ptr<ConsoleListener> ConsoleListener::Open(const std::string& runDirectory,
                                                       const std::string& node,
                                                       std::string& notice) {
  const std::string path = NodeSocketPath(runDirectory, node);
  // Held until Open returns, so it covers the first bind, the probe, the unlink and the second
  // bind.
  const NodeLock lock(NodeLockPath(runDirectory, node));
  int descriptor = BindAt(path);
  // bind reports this for any file already at the path, even when no process listens on it, hence
  // the probe.
  if (descriptor < 0 && errno == EADDRINUSE) {
    if (const pid_t live = LiveDoorAt(path); live != 0) {
      notice = "Node " + node + " is already served by another door (process " +
               std::to_string(live) + "); this door runs without a console socket";
      return nullptr;
    }
    unlink(path.c_str());  // left by a door that did not end normally
    descriptor = BindAt(path);
  }
  if (descriptor < 0) {
    notice = "Cannot make the console socket " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  chmod(path.c_str(), 0600);
  struct stat made {};
  // The inode number lets Close tell this socket's file from one made later at the same path.
  lstat(path.c_str(), &made);
  return std::unique_ptr<ConsoleListener>(new ConsoleListener(descriptor, path, node, made.st_ino));
}

ConsoleListener::~ConsoleListener() { Close(); }

int ConsoleListener::Accept() {
  if (descriptor_ < 0) return -1;
  // A refused peer does not end the call; the loop goes on to the next one, so -1 tells the hub's
  // accept loop to stop.
  for (;;) {
    const int peer = accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) return -1;
    const std::optional<PeerIdentity> identity = PeerOf(peer);
    if (identity && PeerMayConnect(*identity)) return peer;
    const std::string refusal =
        EncodeFrame(FrameType::kRefused, "this door serves its own user and root only");
    // Without MSG_NOSIGNAL a peer that has already hung up would raise SIGPIPE in the door.
    send(peer, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(peer);
  }
}

std::string NodeNameOf(const ConsolePlace& place) {
  // Process 4321 without a given name becomes "pid4321".
  return place.node.empty() ? "pid" + std::to_string(getpid()) : place.node;
}

std::unique_ptr<ConsoleListener> OpenNodeSocket(const ConsolePlace& place, std::string& notice) {
  const std::string node = NodeNameOf(place);
  // Checked before the name becomes part of the socket and lock paths.
  if (!ValidNodeName(node)) {
    notice = "The node name " + node + " cannot name a console socket; running without one";
    return nullptr;
  }
  const std::string runDirectory = RunDirectoryOf(place);
  std::string error;
  if (!PrepareRunDirectory(runDirectory, error)) {
    notice = error + "; running without a console socket";
    return nullptr;
  }
  return ConsoleListener::Open(runDirectory, node, notice);
}

void ConsoleListener::Close() {
  // Makes a second call harmless: the hub closes the listener explicitly and the destructor calls
  // this again.
  if (descriptor_ < 0) return;
  struct stat now {};
  if (lstat(path_.c_str(), &now) == 0 && now.st_ino == inode_) unlink(path_.c_str());
  close(descriptor_);
  descriptor_ = -1;
}

}  // namespace pollwright
