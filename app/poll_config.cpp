// Reading "pollcfg.dat".
#include "app/poll_config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/door_directory.h"
#include "app/shared/whole_file_reading.h"
#include "doorkit/devices/ascii_case.h"

namespace pollwright {

// On failure `ok` stays false, `error` holds the whole message and `config` is left empty, since
// the fields are filled only after all three lines are found.
PollConfigResult ReadPollConfig(const std::filesystem::path& path) {
  PollConfigResult result;
  const std::optional<std::string> bytes = ReadWholeFileIgnoringCase(path);
  if (!bytes) {
    // The reason is taken first, because the calls that build the message could change errno.
    const std::string reason = std::strerror(errno);
    result.error = "Cannot read the configuration file \"" + path.filename().string() + "\" in " +
                   ShownDirectory(path.parent_path()) + ": " + reason +
                   ". It must be in the door's directory and hold three lines: the sysop's "
                   "name, a second title line and the drop-file path (empty for local mode).";
    return result;
  }
  // Lines end at LF; a last line without one still counts, an empty end of file does not.
  const std::string_view text = *bytes;
  // These are views into `bytes`, copied into the result before that buffer goes away.
  std::string_view lines[3];
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    // Here `i` is the number of lines already found: "A\nB\n" stops with 2, while "A\nB\n\n" has
    // an empty third line and passes.
    if (at >= text.size()) {
      result.error = "The configuration file \"" + path.filename().string() + "\" in " +
                     ShownDirectory(path.parent_path()) + " ends after " + std::to_string(i) +
                     (i == 1 ? " line" : " lines") +
                     "; it needs three: the sysop's name, a second title line and the "
                     "drop-file path (an empty third line for local mode).";
      return result;
    }
    // With no LF left, find gives npos and min turns it into the text's end. `at` then lands one
    // past the size, which is why the test above uses >=.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines[i] = text.substr(at, end - at);
    at = end + 1;
    if (lines[i].ends_with('\r')) lines[i].remove_suffix(1);
  }
  result.ok = true;
  result.config.TitleName = lines[0];
  result.config.TitleLine = lines[1];
  result.config.DropFilePathAsWritten = lines[2];
  // RecogniseDropFile looks for upper-case names, so it needs this form of the path.
  result.config.DropFilePath = UpperCaseAscii(result.config.DropFilePathAsWritten);
  return result;
}

}  // namespace pollwright
