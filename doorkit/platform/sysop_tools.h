// The sysop's tools for running doors, sharing the door's executable: `watch` attaches the
// terminal it runs on to a node as a full console, `nodes` lists every running node of the
// door directory.
#pragma once

#include <cstdio>
#include <string>

#include "doorkit/devices/text_output.h"
#include "doorkit/platform/run_directory.h"

namespace pollwright {

struct ToolRequest {
  ConsolePlace place;  // the node to watch (empty: choose) and where the sockets are
  std::string terminalPath = "/dev/tty";  // the terminal a watcher draws on and reads
};

// Watches the node until the sysop detaches (0), or the door ends or cannot be reached (1).
// The sysop's choice of node, when asked for, is a line read from `in`.
int RunWatch(const ToolRequest& request, std::FILE* in, TextOutput& out, TextOutput& errors);
// Prints one line per running node: node, caller, minutes left, screen, idle time.
int RunNodes(const ToolRequest& request, TextOutput& out, TextOutput& errors);

}  // namespace pollwright
