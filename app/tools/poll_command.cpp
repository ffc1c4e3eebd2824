// The poll command's dispatch and its reading commands: list, show, export and check.
#include "app/tools/poll_command.h"

#include <system_error>

#include "app/store/state_file.h"
#include "app/store/store_check.h"
#include "app/store/whole_file.h"
#include "app/tools/poll_arguments.h"
#include "app/tools/poll_export.h"
#include "app/tools/poll_listing.h"
#include "app/tools/poll_snapshot.h"
#include "app/tools/topic_state_commands.h"

namespace pollwright {
namespace {

constexpr const char* kName = "pollwright poll: ";

// Returns the status as well as printing, so a caller can report and leave in one statement.
int Failed(TextOutput& errors, const std::string& message) {
  errors << kName << message << "\n";
  return kPollFailed;
}

// Ends a command whose output is already written. Unread state lines still turn the status to
// kPollFailed, so a script can see status 1 beside a full listing or export.
int Finish(const std::vector<DamagedStateLine>& damaged, TextOutput& errors) {
  return NameDamagedStates(damaged, "the other lines are used", errors);
}

// Prints the reason itself when the poll cannot be read, so callers just return kPollFailed on an
// empty result; calling Failed again would report the error twice.
std::optional<PollSnapshot> Snapshot(const PollArguments& arguments, TextOutput& errors) {
  StoreError error;
  std::optional<PollSnapshot> poll =
      ReadPollSnapshot(arguments.directory, arguments.lockWait, error);
  if (!poll) Failed(errors, error.message);
  return poll;
}

int List(const PollArguments& arguments, const PollContext& context, TextOutput& out,
         TextOutput& errors) {
  const std::optional<PollSnapshot> poll = Snapshot(arguments, errors);
  if (!poll) return kPollFailed;
  out << ListText(*poll, context.terminalWidth);
  return Finish(poll->damagedStates, errors);
}

int Show(const PollArguments& arguments, const PollContext& context, TextOutput& out,
         TextOutput& errors) {
  const std::optional<PollSnapshot> poll = Snapshot(arguments, errors);
  if (!poll) return kPollFailed;
  const int n = arguments.topic;
  // Topics count from 1 while the vector counts from 0: with 3 topics, 3 reads index 2 and 4 is
  // turned down here, before the index below could run past the end.
  if (n > static_cast<int>(poll->topics.size())) {
    return Failed(errors, NoSuchTopic(n, static_cast<int>(poll->topics.size())));
  }
  StoreError error;
  const auto votes = ReadVotes(arguments.directory, n, arguments.lockWait, error);
  if (!votes) return Failed(errors, error.message);
  out << ShowText(poll->topics[static_cast<std::size_t>(n - 1)], *votes, context.terminalWidth);
  return Finish(poll->damagedStates, errors);
}

int Export(const PollArguments& arguments, TextOutput& out, TextOutput& errors) {
  const std::optional<PollSnapshot> poll = Snapshot(arguments, errors);
  if (!poll) return kPollFailed;
  // The whole text is built before the output is touched, so a poll that cannot be read leaves an
  // earlier export as it was.
  const std::string text = ExportPoll(*poll, arguments.format);
  // ReplaceFileWhole gives 0 or an errno value, so the else branch runs only on failure; a
  // successful write goes on to Finish like standard output does.
  if (!arguments.output) {
    out << text;
  } else if (const int failure = ReplaceFileWhole(*arguments.output, text)) {
    return Failed(errors, "Could not write " + arguments.output->string() + ": " +
                              std::error_code(failure, std::generic_category()).message());
  }
  return Finish(poll->damagedStates, errors);
}

int Check(const PollArguments& arguments, TextOutput& out, TextOutput& errors) {
  StoreError error;
  const std::optional<CheckReport> report =
      CheckStore(arguments.directory, {arguments.repair, arguments.lockWait}, error);
  if (!report) return Failed(errors, error.message);
  std::size_t repaired = 0;
  for (const CheckFinding& finding : report->findings) {
    out << finding.file << ": " << finding.problem << "\n";
    // A non-empty text means the repair was made and is counted. The hint below is for findings
    // that could be repaired but were not; others get their problem line alone.
    if (!finding.repaired.empty()) {
      out << "  repaired: " << finding.repaired << "\n";
      ++repaired;
    } else if (finding.repairable) {
      out << "  check --repair cuts it back to its whole records\n";
    }
  }
  const std::size_t found = report->findings.size();
  if (found == 0) out << "No problems found.\n";
  if (found > 0) out << found << " problem(s) found, " << repaired << " repaired.\n";
  // The status comes from the report itself, not from the counts printed above.
  return report->AllRepaired() ? kPollDone : kPollFailed;
}

}  // namespace

// The position and the problem are printed, but not the line's own text. An empty list prints
// nothing and gives kPollDone.
int NameDamagedStates(const std::vector<DamagedStateLine>& damaged, const char* afterwards,
                      TextOutput& errors) {
  for (const DamagedStateLine& line : damaged) {
    errors << kName << kStateFileName << " line " << line.lineNumber << " is not read ("
           << line.problem << "); " << afterwards << "\n";
  }
  return damaged.empty() ? kPollDone : kPollFailed;
}

int PollCommand(const std::vector<std::string>& words, const PollContext& context, TextOutput& out,
                TextOutput& errors) {
  const ParsedPollArguments parsed = ParsePollArguments(words);
  if (!parsed.arguments) {
    // Usage goes to the error stream with status 2 here, while a request for help prints it on the
    // normal output with status 0.
    errors << kName << parsed.error << "\n" << PollUsage();
    return kPollUsage;
  }
  PollArguments arguments = *parsed.arguments;
  // The first directory that is not empty wins: -p, then the context's, then the current one. This
  // must come before the switch, since the commands read only arguments.directory.
  if (arguments.directory.empty()) arguments.directory = context.doorDirectory;
  if (arguments.directory.empty()) arguments.directory = ".";
  switch (arguments.action) {
    case PollAction::Help:
      out << PollUsage();
      return kPollDone;
    case PollAction::List:
      return List(arguments, context, out, errors);
    case PollAction::Show:
      return Show(arguments, context, out, errors);
    case PollAction::Close:
    case PollAction::Reopen:
    case PollAction::Hide:
    case PollAction::Unhide:
      // One handler serves all four changes; it gets the whole arguments, so it can tell them
      // apart by the action.
      return ChangeTopicState(arguments, out, errors);
    case PollAction::Export:
      return Export(arguments, out, errors);
    case PollAction::Check:
      return Check(arguments, out, errors);
  }
  // Reached only by a value outside the enumerators. Without a default label, compilers can warn
  // when a new action has no case.
  return kPollUsage;
}

}  // namespace pollwright
