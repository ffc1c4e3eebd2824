// The settings the door is started with, read once from the command line and the environment
// (an option wins over its variable) and handed down: where the caller's line and the sysop's
// console are, the drop file, the door's directory and node, and how the line is spoken.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "charset/caller_charset.h"
#include "serial/descriptor_line_port.h"

namespace pollwright {

// A value the sysop gave, with what it was given by ("--console" or "POLLWRIGHT_CONSOLE"),
// so that a message about it names what the sysop wrote.
struct GivenText {
  std::string value;
  std::string origin;
};

// The caller's connection handed over as open descriptors (--line-fd, POLLWRIGHT_LINE_FD).
struct GivenLine {
  LineDescriptors descriptors;
  std::string origin;  // e.g. "--line-fd stdio" or "POLLWRIGHT_LINE_FD=5"
};

enum class ConsoleSetting {
  Unset,   // the door decides: the controlling terminal in a local session only
  None,    // no console at all
  Device,  // the terminal named in `LaunchSettings::console`
};

// The two numbers a BBS appends to a door's command, `command NODE SOCKET`: the node and the
// descriptor of the caller's socket, which the BBS leaves open for the door.
struct HostArguments {
  int node = 0;
  int socket = -1;
};

// A TCP peer for the line the door opens itself (--connect HOST:PORT).
struct ConnectTarget {
  std::string host;
  int port = 0;
  bool operator==(const ConnectTarget&) const = default;
};

struct LaunchSettings {
  std::optional<GivenText> dropFile;    // the path as written; unset: pollcfg.dat's third line
  std::optional<int> node;              // -n/--node
  std::filesystem::path doorDirectory;  // -p/--path; empty: the current directory
  std::optional<GivenLine> line;        // --line-fd / POLLWRIGHT_LINE_FD
  std::map<int, GivenText> comDevices;  // port n -> --com n=DEVICE / POLLWRIGHT_COM<n>
  ConsoleSetting consoleSetting = ConsoleSetting::Unset;
  GivenText console;                     // the device when consoleSetting is Device
  bool telnet = false;                   // --telnet / POLLWRIGHT_TELNET=1
  std::optional<ConnectTarget> connect;  // --connect HOST:PORT
  std::filesystem::path runDirectory;    // --run-dir; empty: the default run directory
  std::string runtimeDirectory;          // XDG_RUNTIME_DIR, where the default run directory is
  Charset charset = Charset::Cp437;      // --charset / POLLWRIGHT_CHARSET
  std::optional<HostArguments> host;     // started as `pollwright [DROPFILE] NODE SOCKET`
};

}  // namespace pollwright
