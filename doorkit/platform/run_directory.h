// Where a door's console sockets live: one run directory per door directory, on local disk
// (a network file system cannot hold a socket), open to the door's own user only. Each
// running node has its socket there, named by the node.
//
// The default is $XDG_RUNTIME_DIR/pollwright/<key>, else /run/user/<uid>/pollwright/<key>
// when that directory is the user's, else /tmp/pollwright-<uid>/<key>; <key> is taken from
// the door directory's real path, so two doors on one machine never share a directory.
#pragma once

#include <string>
#include <vector>

namespace pollwright {

// Where the sockets of one door are, as the command line gave it.
struct ConsolePlace {
  std::string runDirectory;      // --run-dir; empty: the default for `doorDirectory`
  std::string doorDirectory;     // the door's directory; empty: the current one
  std::string runtimeDirectory;  // the user's runtime directory ($XDG_RUNTIME_DIR), or empty
  std::string node;              // the node's name; empty: the fallback (the process id)
};

// The default run directory of a door directory (not created). `runtimeDirectory` is the
// user's runtime directory ($XDG_RUNTIME_DIR as read at start), or empty.
std::string DefaultRunDirectory(const std::string& doorDirectory,
                                const std::string& runtimeDirectory);
// The run directory `place` names: its own, or the default.
std::string RunDirectoryOf(const ConsolePlace& place);

// Where the sysop's tools look for the door's sockets: the run directory named, or else every
// default place of the door directory's key (the door may have started with another runtime
// directory than the tool has, or none), and for root those of every user.
std::vector<std::string> RunDirectoriesToSearch(const ConsolePlace& place);

// Creates the run directory (and the default's parents) with mode 0700 and checks that it is
// a real directory of this user that no one else can enter. False, with `error`, when not.
bool PrepareRunDirectory(const std::string& path, std::string& error);

// A node name as a file name can hold it: 1 to 32 letters, digits, '-' or '_'.
bool ValidNodeName(const std::string& node);
std::string NodeSocketPath(const std::string& runDirectory, const std::string& node);
std::string NodeLockPath(const std::string& runDirectory, const std::string& node);
// The nodes that have a socket in the run directory, in name order (live or left behind).
std::vector<std::string> NodesWithSockets(const std::string& runDirectory);

}  // namespace pollwright
