// Reading "pollcfg.dat".
#include "app/poll_config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "app/door_directory.h"
#include "app/shared/whole_file_reading.h"
#include "doorkit/devices/ascii_case.h"

namespace pollwright {

PollConfigResult ReadPollConfig(const std::filesystem::path& path) {
  PollConfigResult result;
  const std::string name = path.filename().string();
  const std::optional<std::string> bytes = ReadWholeFileIgnoringCase(path);
  if (!bytes) {
    const std::string reason = std::strerror(errno);
    result.error = "Cannot read the configuration file \"" + name + "\" in " +
                   ShownDirectory(path.parent_path()) + ": " + reason +
                   ". It must be in the door's directory and hold three lines: the sysop's "
                   "name, a second title line and the drop-file path (empty for local mode).";
    return result;
  }
  // Lines end at LF; a last line without one still counts, an empty end of file does not.
  std::string lines[3];
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (at >= bytes->size()) {
      result.error = "The configuration file \"" + name + "\" in " +
                     ShownDirectory(path.parent_path()) + " ends after " + std::to_string(i) +
                     (i == 1 ? " line" : " lines") +
                     "; it needs three: the sysop's name, a second title line and the "
                     "drop-file path (an empty third line for local mode).";
      return result;
    }
    const std::size_t end = std::min(bytes->find('\n', at), bytes->size());
    lines[i] = bytes->substr(at, end - at);
    at = end + 1;
    if (!lines[i].empty() && lines[i].back() == '\r') lines[i].pop_back();
  }
  result.ok = true;
  result.config.TitleName = lines[0];
  result.config.TitleLine = lines[1];
  result.config.DropFilePath = UpperCaseAscii(lines[2]);
  result.config.DropFilePathAsWritten = lines[2];
  return result;
}

}  // namespace pollwright
