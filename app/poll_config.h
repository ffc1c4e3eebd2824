// The sysop's configuration file "pollcfg.dat": three lines, the name and line shown on the
// second title screen and the path of the BBS drop file (empty for a local session).
#pragma once

#include <filesystem>
#include <string>

namespace pollwright {

struct PollConfig {
  std::string TitleName;
  std::string TitleLine;
  std::string DropFilePath;           // upper case (letters a-z only)
  std::string DropFilePathAsWritten;  // the same line as read, for messages
};

struct PollConfigResult {
  bool ok = false;
  PollConfig config;
  std::string error;  // names the file and says what was wrong
};

// Reads the first three lines of `path` (CR LF or LF line ends; the rest is ignored) and
// upper-cases the drop-file path.
PollConfigResult ReadPollConfig(const std::filesystem::path& path);

}  // namespace pollwright
