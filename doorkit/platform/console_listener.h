// A node's console socket: the listening Unix-domain socket in the run directory, mode 0600,
// taken at the door's start and removed on every way out. A socket left by a door that was
// killed is replaced; one a live door still answers on is left alone, and this door goes
// without one.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "doorkit/platform/run_directory.h"

namespace pollwright {

class ConsoleListener {
 public:
  // Takes the socket of `node` in the prepared `runDirectory`. Null, with `notice` saying
  // why, when another door serves the node or the socket cannot be made.
  static std::unique_ptr<ConsoleListener> Open(const std::string& runDirectory,
                                               const std::string& node, std::string& notice);
  ~ConsoleListener();
  ConsoleListener(const ConsoleListener&) = delete;
  ConsoleListener& operator=(const ConsoleListener&) = delete;

  int Descriptor() const { return descriptor_; }
  const std::string& Node() const { return node_; }
  // A waiting connection of the door's own user or root (non-blocking, close-on-exec), or -1
  // when none waits. A connection of anyone else is told it is refused and closed.
  int Accept();
  // Closes the socket and removes its file, if the file is still this socket's.
  void Close();

 private:
  ConsoleListener(int descriptor, std::string path, std::string node, ino_t inode);

  int descriptor_;
  std::string path_;
  std::string node_;
  ino_t inode_;
};

// The node's name: the one given, or "pid" and the process id when none was.
std::string NodeNameOf(const ConsolePlace& place);

// The socket a door offers: the node's socket in its run directory, prepared first. Null,
// with `notice` saying why, when the door must run without one.
std::unique_ptr<ConsoleListener> OpenNodeSocket(const ConsolePlace& place, std::string& notice);

}  // namespace pollwright
