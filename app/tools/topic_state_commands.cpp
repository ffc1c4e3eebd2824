// Closing, reopening, hiding and unhiding a topic.
#include "app/tools/topic_state_commands.h"

#include <functional>

#include "app/shared/case_insensitive_path.h"
#include "app/store/data_file.h"
#include "app/store/state_file.h"
#include "app/store/topic_store.h"
#include "app/tools/poll_command.h"
#include "app/tools/poll_snapshot.h"

namespace pollwright {
namespace {

// The state a topic is to have, and the words saying so.
struct StateChange {
  TopicState (*apply)(TopicState state, const LocalMinute* closeAt) = nullptr;
  const char* done = "";
  const char* already = "";
  bool refusesVotes = false;  // the topic takes no vote from the moment the change is made
};

TopicState Close(TopicState s, const LocalMinute* at) {
  s.closed = at == nullptr;
  s.closesAt = at ? std::optional<LocalMinute>(*at) : std::nullopt;
  return s;
}
TopicState Reopen(TopicState s, const LocalMinute*) {
  s.closed = false;
  s.closesAt.reset();
  return s;
}
TopicState Hide(TopicState s, const LocalMinute*) {
  s.hidden = true;
  return s;
}
TopicState Unhide(TopicState s, const LocalMinute*) {
  s.hidden = false;
  return s;
}

StateChange ChangeOf(PollAction action, bool timed) {
  switch (action) {
    case PollAction::Close:
      if (timed) return {Close, "will close at", "already closes at", false};
      return {Close, "is closed: it keeps its votes and takes no new ones", "is already closed",
              true};
    case PollAction::Reopen:
      return {Reopen, "is open for votes again", "is already open", false};
    case PollAction::Hide:
      return {Hide, "is hidden from callers", "is already hidden", true};
    case PollAction::Unhide:
      return {Unhide, "is shown to callers again", "is not hidden", false};
    case PollAction::List:
    case PollAction::Show:
    case PollAction::Export:
    case PollAction::Check:
    case PollAction::Help:
      break;
  }
  return {};
}

// The closing time of `close --at`, which must lie ahead; nothing (with the reason on `errors`)
// otherwise.
std::optional<LocalMinute> CloseTime(const std::string& text, TextOutput& errors, int& status) {
  const std::optional<LocalMinute> at = ParseLocalMinute(text);
  if (!at) {
    errors << "pollwright poll: \"" << text << "\" is not a time YYYY-MM-DD HH:MM\n";
    status = kPollUsage;
    return std::nullopt;
  }
  const LocalMinute now = CurrentLocalMinute();
  if (*at <= now) {
    errors << "pollwright poll: " << text << " is not in the future (it is now "
           << FormatLocalMinute(now) << ")\n";
    status = kPollFailed;
    return std::nullopt;
  }
  return at;
}

// Runs `write` with topic n's vote file locked, so that a node storing a vote (which asks for
// the topic's state under that file's lock) either finishes first or sees the new state. A
// topic without a vote file has no vote being stored. The exit status.
int WithVotesHeld(const PollArguments& arguments, TextOutput& errors,
                  const std::function<int()>& write) {
  const std::string name = VoteFileName(arguments.topic);
  if (!FindPathIgnoringCase(arguments.directory / name)) return write();
  StoreError error;
  std::optional<DataFile> file = DataFile::Open(arguments.directory, name, VoteRecord::kSize,
                                                OpenMode::ReadOnly, error, IfMissing::Fail);
  if (file) file->LimitLockWait(arguments.lockWait);
  const std::optional<DataFile::Lock> lock = file ? file->LockForReading(error) : std::nullopt;
  if (lock) return write();
  errors << "pollwright poll: " << error.message << "\n";
  return kPollFailed;
}

bool TopicExists(const PollArguments& arguments, TextOutput& errors) {
  StoreError error;
  const std::optional<int> count = CountTopics(arguments.directory, arguments.lockWait, error);
  if (!count) {
    errors << "pollwright poll: " << error.message << "\n";
    return false;
  }
  if (arguments.topic <= *count) return true;
  errors << "pollwright poll: " << NoSuchTopic(arguments.topic, *count) << "\n";
  return false;
}

// Writes the topic's new state; the exit status.
int WriteState(const PollArguments& arguments, const StateChange& change,
               const std::optional<LocalMinute>& at, TextOutput& out, TextOutput& errors) {
  const int n = arguments.topic;
  bool changed = false;
  std::vector<DamagedStateLine> damaged;
  const StoreError written = UpdateTopicStates(
      arguments.directory,
      [&](TopicStates& states) {
        const TopicState wanted = change.apply(states.Of(n), at ? &*at : nullptr);
        changed = StateWords(wanted) != StateWords(states.Of(n));
        damaged = states.damaged;
        if (changed) states.Set(n, wanted);
        return changed;
      },
      arguments.lockWait);
  if (!written.ok) {
    errors << "pollwright poll: " << written.message << "\n";
    return kPollFailed;
  }
  const std::string when = at ? " " + FormatLocalMinute(*at) : "";
  out << "Topic " << n << " " << (changed ? change.done : change.already) << when << ".\n";
  return NameDamagedStates(damaged, changed ? "it is kept as a note" : "it has no effect", errors);
}

}  // namespace

int ChangeTopicState(const PollArguments& arguments, TextOutput& out, TextOutput& errors) {
  int status = kPollFailed;
  std::optional<LocalMinute> at;
  if (arguments.closeAt) {
    at = CloseTime(*arguments.closeAt, errors, status);
    if (!at) return status;
  }
  if (!TopicExists(arguments, errors)) return kPollFailed;
  const StateChange change = ChangeOf(arguments.action, at.has_value());
  const auto write = [&] { return WriteState(arguments, change, at, out, errors); };
  return change.refusesVotes ? WithVotesHeld(arguments, errors, write) : write();
}

}  // namespace pollwright
