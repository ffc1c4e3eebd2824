// The poll screen test session.
#include "poll_screen_session.h"

#include <cstdint>

#include "app/door_tables.h"

namespace pollwright::testing {
namespace {

// A poll screen is run here as a function on a door session whose caller line is a fake that
// records every byte. The constructor brings up the local screen and then the door; tests next
// write data files and type keys, call Run, and read the outcome as raw bytes, as an emulated
// screen or as records.
CallerFields RemoteCaller() { return {PollScreenSession::kCaller, "38400 Baud", "2", "1", "30"}; }

}  // namespace

PollScreenSession::PollScreenSession()
    : app{door,           ProgramColours{}, "Sysop", "Welcome to the poll!",
          RemoteCaller(), directory.Path()} {
  local.LocalScreenInit();
  // Centres a text on 80 columns: 20 characters get (80 - 20) / 2 = 30 spaces in front. The
  // subtraction is unsigned, so texts must not be longer than 80.
  const DoorText texts = ComposeDoorText(app.colours, app.caller, [](std::string_view text) {
    return std::string((80 - text.size()) / 2, ' ') + std::string(text);
  });
  const DoorSettings settings = ComposeDoorSettings();
  door.DoorInit(texts, settings, LineBackEnd::Driver);
}

// Only ProgramEnded counts as the door ending; any other exception passes on to the test.
bool PollScreenSession::Run(const std::function<void(PollApp&)>& screenToRun) {
  try {
    screenToRun(app);
  } catch (const ProgramEnded&) {
    return false;
  }
  return true;
}

const TerminalView& PollScreenSession::CallerView() {
  // Only bytes after viewed_ are fed, since sending old ones through the emulator again would
  // repeat their effects. The view is current as of the latest call.
  view_.Feed(std::string_view(fakes.line.sent).substr(viewed_));
  viewed_ = fakes.line.sent.size();
  return view_;
}

std::string PollScreenSession::CallerText(int row, int column, std::size_t length) {
  return CallerView().RowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// Replaces the whole topic file. Choices not given keep the record's defaults.
void PollScreenSession::WriteTopics(const std::vector<TestTopic>& topics) {
  std::string bytes;
  for (const TestTopic& topic : topics) {
    TopicRecord record;
    record.CreatorName = topic.creator;
    record.TopicText = topic.text;
    for (std::size_t i = 0; i < topic.choices.size(); ++i) record.ChoiceText[i] = topic.choices[i];
    bytes += record.Encode();
  }
  directory.Write("TOPICS.DAT", bytes);
}

void PollScreenSession::WriteNumberedTopics(int count) {
  std::vector<TestTopic> topics;
  for (int n = 1; n <= count; ++n) topics.push_back({"Topic " + std::to_string(n), {"Yes", "No"}});
  WriteTopics(topics);
}

// The digit is stored as given, so a test can write a vote such as 'x' that matches no choice.
void PollScreenSession::WriteVotes(int topic,
                                   const std::vector<std::pair<std::string, char>>& votes) {
  std::string bytes;
  for (const auto& [name, digit] : votes) bytes += VoteRecord{name, digit}.Encode();
  directory.Write("topic" + std::to_string(topic) + ".dat", bytes);
}

std::vector<TopicRecord> PollScreenSession::ReadTopics() const {
  const std::string bytes = directory.Read("TOPICS.DAT");
  std::vector<TopicRecord> records;
  for (std::size_t at = 0; at < bytes.size(); at += TopicRecord::kSize) {
    records.push_back(TopicRecord::Decode(std::string_view(bytes).substr(at, TopicRecord::kSize)));
  }
  return records;
}

std::string PollScreenSession::FileBytes(const std::string& name) const {
  return directory.Read(name);
}

std::string LineAt(int row, int column, std::string_view text) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H" + std::string(text) +
         "\r\n";
}

// Moves on by the needle's length, so "aa" occurs twice in "aaaa". An empty needle would never
// advance, so it must not be passed.
int Occurrences(std::string_view haystack, std::string_view needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

// The result is exactly `width` long: shorter text is filled, longer text is cut.
std::string Padded(std::string_view text, std::size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

}  // namespace pollwright::testing
