// A caller's visit to the poll through the real door: start, keys, awaited screens, the end.
#include "poll_call.h"

#include "app/store/topic_records.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// Bounds one wait, not a whole visit: ReachMenu makes three waits in a row, so it can take up to
// 30 seconds before it fails.
constexpr std::chrono::milliseconds kScreenLimit = 10s;

DoorOptions NodeOptions(const DoorDirectory& directory, const std::string& dropFile,
                        DoorOptions options) {
  // Appended to the caller's own copy of the options, so variables a test has already put in the
  // environment are kept.
  options.environment.emplace_back("POLLWRIGHT_DROP_FILE", (directory.Path() / dropFile).string());
  return options;
}

// Hands the directory back so that the call can stand in PollCall's initializer list, where the
// drop file has to be written before the door starts. The port comes from default options, not
// from those given to PollCall.
const DoorDirectory& WithDropFile(const DoorDirectory& directory, const std::string& dropFile,
                                  std::string_view userName, bool ansi) {
  directory.WriteDoorSys(dropFile, DoorOptions{}.port, userName, 45, ansi);
  return directory;
}

// Returns the directory for the same reason: PollVisit needs the screens, configuration and topics
// in place before its call starts the door.
const DoorDirectory& WithTopics(const DoorDirectory& directory, const std::string& topics) {
  PreparePollDirectory(directory);
  if (!topics.empty()) directory.Write("TOPICS.DAT", topics);
  return directory;
}

}  // namespace

void PreparePollDirectory(const DoorDirectory& directory) {
  directory.WriteScreens();
  directory.WriteConfig("JOHN SYSOP", "Welcome!", "");
}

DoorOptions LineOptions(LineKind line, bool telnet) {
  DoorOptions options;
  options.line = line;
  options.telnetCaller = telnet;
  if (telnet) options.arguments = {"--telnet"};
  return options;
}

// Counts bytes, not characters. Width 5 turns "Bob" into "Bob" and two spaces, and "Roberta" into
// "Rober".
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string TopicBytes(std::string_view creator, std::string_view topic,
                       const std::vector<std::string>& choices) {
  TopicRecord record;
  record.CreatorName = creator;
  record.TopicText = topic;
  // Stops at whichever list is shorter: choices beyond the record's slots are dropped without
  // notice, and slots without a choice keep their default.
  for (std::size_t i = 0; i < choices.size() && i < record.ChoiceText.size(); ++i) {
    record.ChoiceText[i] = choices[i];
  }
  return record.Encode();
}

// Records follow each other with no separator, so 3 topics give 3 * 455 = 1365 bytes. A count of 0
// gives an empty string, for which WithTopics writes no file.
std::string NumberedTopics(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    bytes +=
        TopicBytes("Sam Seed", "Topic number " + std::to_string(n), {"Alpha", "Beta", "Gamma"});
  }
  return bytes;
}

// The digit is a character, '1' for the first choice, not the number 1.
std::string VoteBytes(std::string_view voter, char digit) {
  VoteRecord record;
  record.VoterName = voter;
  record.ChoiceDigit = digit;
  return record.Encode();
}

ProgramResult RunPollTool(const std::vector<std::string>& words,
                          const std::filesystem::path& directory) {
  std::vector<std::string> command = {POLLWRIGHT_BINARY, "poll"};
  command.insert(command.end(), words.begin(), words.end());
  return RunProgram(command, directory);
}

// Both helpers run as arguments, hence before door_ is constructed. Calls open at the same time in
// one directory need different drop file names.
PollCall::PollCall(const DoorDirectory& directory, std::string_view userName,
                   const std::string& dropFile, bool ansi, DoorOptions options)
    : door_(WithDropFile(directory, dropFile, userName, ansi),
            NodeOptions(directory, dropFile, std::move(options))) {}

// Relies on the directory being declared before the call: it is built first and destroyed last, so
// it outlives the door running in it.
PollVisit::PollVisit(std::string_view name, const std::string& topics)
    : directory(name), call(WithTopics(directory, topics), "JANE DOE") {}

// Columns start at 1 and string offsets at 0. Column 0 would wrap to a huge offset and make substr
// throw; a length past the row's end is just cut short.
std::string PollCall::TextAt(int row, int column, std::size_t length) {
  return door_.Caller().RowText(row).substr(column - 1, length);
}

::testing::AssertionResult PollCall::Shows(const std::vector<Shown>& texts) {
  std::string missing;
  // Goes on after a mismatch so that one failure reports every wrong text.
  for (const Shown& shown : texts) {
    const std::string found = TextAt(shown.row, shown.column, shown.text.size());
    if (found == shown.text) continue;
    missing += "at (" + std::to_string(shown.row) + ", " + std::to_string(shown.column) + ") \"" +
               shown.text + "\" but \"" + found + "\"\n";
  }
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << missing << door_.Caller().Dump();
}

::testing::AssertionResult PollCall::Failure(std::string_view what) {
  return ::testing::AssertionFailure()
         << "waiting for " << what << (door_.Running() ? "" : " (the door has ended)")
         << "\ncaller's screen:\n"
         << door_.Caller().Dump() << "sysop's screen:\n"
         << door_.Sysop().Dump() << door_.Errors();
}

::testing::AssertionResult PollCall::Send(std::string_view keys, std::string_view awaited) {
  // Taken before the keys are typed, so a quick answer is not missed and an earlier copy of the
  // same text, such as a previous menu, does not count.
  const std::size_t mark = BytesSoFar();
  door_.CallerTypes(keys);
  return Received(mark, awaited);
}

::testing::AssertionResult PollCall::Received(std::size_t from, std::string_view awaited) {
  return SendUntil(
      "", [&] { return door_.CallerBytes().find(awaited, from) != std::string::npos; },
      "\"" + std::string(awaited) + "\"");
}

::testing::AssertionResult PollCall::SendUntil(std::string_view keys,
                                               const std::function<bool()>& done,
                                               std::string_view what) {
  door_.CallerTypes(keys);
  // The wait also stops when the door ends, which saves the full time limit after a crash.
  // Checking done() again tells the two apart, and a door that sent the text and then ended still
  // passes.
  if (door_.WaitFor([&] { return done() || !door_.Running(); }, kScreenLimit) && done()) {
    return ::testing::AssertionSuccess();
  }
  return Failure(what);
}

::testing::AssertionResult PollCall::ReachMenu() {
  if (!door_.WaitForCaller("FIRST TITLE SCREEN", kScreenLimit)) return Failure("the first title");
  if (auto r = Send(" ", "SECOND TITLE SCREEN"); !r) return r;
  return Send(" ", kMenuDrawn);
}

::testing::AssertionResult PollCall::Leave() {
  door_.CallerTypes("R");
  return EndsWithStatusZero();
}

::testing::AssertionResult PollCall::EndsWithStatusZero() {
  const std::optional<int> status = door_.WaitForExit(kScreenLimit);
  // No status means the time ran out, which is reported with both screens; a nonzero status is
  // reported by its number.
  if (!status) return Failure("the door to end");
  if (*status != 0) return ::testing::AssertionFailure() << "exit status " << *status;
  return ::testing::AssertionSuccess();
}

std::size_t PollCall::TimesSent(std::string_view text) const {
  std::size_t times = 0;
  const std::string& bytes = door_.CallerBytes();
  // Moves on by one byte, so overlapping matches count: "aa" occurs twice in "aaa". The search
  // runs over raw bytes, so a text split by colour codes is not found.
  for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
    ++times;
  }
  return times;
}

}  // namespace pollwright::testing
