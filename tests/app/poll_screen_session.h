// A poll screen run against a real kit session on the fake devices: a remote caller on a fake
// line (so every byte the caller receives is recorded), the real local screen, the session
// tables the application composes, and a door directory of the test's own. The caller's view
// is read through a real terminal emulator.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/screens/poll_app.h"
#include "app/store/topic_records.h"
#include "doorkit/door.h"
#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/text_screen.h"
#include "kit/fake_platform.h"
#include "support/door_process.h"
#include "support/terminal_view.h"

namespace pollwright::testing {

// A topic as the tests write it: its text and its choices in use.
struct TestTopic {
  std::string text;
  std::vector<std::string> choices;
  std::string creator = "Someone Else";
};

class PollScreenSession {
 public:
  PollScreenSession();

  // Bytes the caller types, taken in order by the screens.
  void Type(std::string_view keys) { fakes.line.Type(keys); }
  // Runs `screen`; true when it returned, false when the door ended instead (which a test
  // sees when the screen waits for more keys than were typed: the idle or time limit ends it).
  bool Run(const std::function<void(PollApp&)>& screen);

  // What the caller received so far, and the caller's screen showing it.
  const std::string& Sent() const { return fakes.line.sent; }
  const TerminalView& CallerView();
  // `length` cells of the caller's row `row` from `column`.
  std::string CallerText(int row, int column, std::size_t length);
  // Row 25 of the sysop's local screen.
  std::string StatusRow() const { return screen.RowText(25); }

  // The data files, written and read as raw records.
  void WriteTopics(const std::vector<TestTopic>& topics);
  // `count` topics "Topic 1" ... with choices "Yes" and "No".
  void WriteNumberedTopics(int count);
  void WriteVotes(int topic, const std::vector<std::pair<std::string, char>>& votes);
  std::vector<TopicRecord> ReadTopics() const;
  std::string FileBytes(const std::string& name) const;
  bool FileExists(const std::string& name) const { return directory.Exists(name); }

  // The caller's name, as the screens see it.
  static constexpr const char* kCaller = "Jane Doe";

  FakePlatform fakes;
  TextScreen screen;
  LocalScreen local{screen};
  Door door{fakes.platform, screen, local};
  DoorDirectory directory{"poll-screens"};
  PollApp app;

 private:
  TerminalView view_{false};
  std::size_t viewed_ = 0;
};

// The exact bytes of a line printed at (row, column): the cursor move, `text`, CR LF.
std::string LineAt(int row, int column, std::string_view text);
// How often `needle` occurs in `haystack`, without overlaps.
int Occurrences(std::string_view haystack, std::string_view needle);
// `text` filled with spaces to a record field's `width`.
std::string Padded(std::string_view text, std::size_t width);

}  // namespace pollwright::testing
