// One caller's visit to the poll through the real door, for the end-to-end poll tests: a
// door directory with screens and a configuration, a DOOR.SYS per node given through
// POLLWRIGHT_DROP_FILE (so several nodes can share the directory), keys typed and the caller's
// screen awaited with a time bound, and data-file records built as the door stores them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/door_process.h"
#include "support/program_run.h"

namespace pollwright::testing {

// A door directory with the plain screens and a configuration naming no drop file (each call
// names its own). Title screens read "FIRST TITLE SCREEN" and "SECOND TITLE SCREEN", the menu
// background "MAIN MENU BACKGROUND".
void PreparePollDirectory(const DoorDirectory& directory);

// The options of a call on `line`, speaking telnet when `telnet` says so: the door is started
// with --telnet and the caller's end reads the line as a telnet client.
DoorOptions LineOptions(LineKind line, bool telnet);

// `text` cut to `width` bytes or filled with spaces to it.
std::string Padded(std::string_view text, std::size_t width);
// A topic record (455 bytes) as the door stores it.
std::string TopicBytes(std::string_view creator, std::string_view topic,
                       const std::vector<std::string>& choices);
// Topic records 1 to `count`, topic n reading "Topic number n" with choices "Alpha", "Beta"
// and "Gamma".
std::string NumberedTopics(int count);
// A vote record (31 bytes).
std::string VoteBytes(std::string_view voter, char digit);

// build/pollwright poll with `words` (the sysop's poll command), run in `directory`.
ProgramResult RunPollTool(const std::vector<std::string>& words,
                          const std::filesystem::path& directory);

// A text the caller's screen should show from (row, column).
struct Shown {
  int row;
  int column;
  std::string text;
};

class PollCall {
 public:
  // Starts the door for `userName` on its own node: the drop file `dropFile` in the door
  // directory is written for the caller and named through POLLWRIGHT_DROP_FILE.
  // `options` choose the line and anything else beyond the node's drop file.
  PollCall(const DoorDirectory& directory, std::string_view userName,
           const std::string& dropFile = "DOOR.SYS", bool ansi = true, DoorOptions options = {});

  DoorProcess& Door() { return door_; }
  TerminalView& Screen() { return door_.Caller(); }
  // Row text from `column` (1-based) on, `length` characters.
  std::string TextAt(int row, int column, std::size_t length);

  // Whether the caller's screen shows every one of `texts` where it says; names each one that
  // it does not.
  ::testing::AssertionResult Shows(const std::vector<Shown>& texts);

  // Types `keys` and waits until `awaited` arrives on the line after them.
  ::testing::AssertionResult Send(std::string_view keys, std::string_view awaited);
  // Waits until `awaited` has arrived on the line after byte `from` (see BytesSoFar).
  ::testing::AssertionResult Received(std::size_t from, std::string_view awaited);
  // Types `keys` and waits until `done` holds.
  ::testing::AssertionResult SendUntil(std::string_view keys, const std::function<bool()>& done,
                                       std::string_view what);
  // Both title screens, each passed with a key; ends at the main menu.
  ::testing::AssertionResult ReachMenu();
  // R at the menu; the door must end with exit status 0.
  ::testing::AssertionResult Leave();
  // Whether the door ended with status 0 within the time bound.
  ::testing::AssertionResult EndsWithStatusZero();
  // How often `text` has reached the caller so far.
  std::size_t TimesSent(std::string_view text) const;
  // Everything the caller received after byte `from`.
  std::string BytesSince(std::size_t from) const { return door_.CallerBytes().substr(from); }
  std::size_t BytesSoFar() const { return door_.CallerBytes().size(); }

 private:
  ::testing::AssertionResult Failure(std::string_view what);

  DoorProcess door_;
};

// A door directory of its own, with `topics` as its TOPICS.DAT (no file when empty), and one
// caller, JANE DOE, on the door.
struct PollVisit {
  explicit PollVisit(std::string_view name, const std::string& topics = "");
  DoorDirectory directory;
  PollCall call;
};

// Whether a cell shows the bright form of palette colour `base` (0..7), as a bright colour or
// bold on the base one.
inline bool IsBright(const ViewCell& cell, int base) {
  return cell.foreground == base + 8 || (cell.foreground == base && cell.bold);
}

// The tail of the menu's last line as it travels on the line (colour codes part the key from
// the rest); every return to the menu sends it again.
inline constexpr std::string_view kMenuDrawn = "eturn To BBS...";

}  // namespace pollwright::testing
