// Closing, reopening, hiding and unhiding a topic.
#include "app/tools/topic_state_commands.h"

#include <ostream>

#include "app/store/state_file.h"
#include "app/tools/poll_command.h"
#include "app/tools/poll_snapshot.h"

namespace pollwright {
namespace {

// The state a topic is to have, and the words saying so.
struct StateChange {
  TopicState (*apply)(TopicState state, const LocalMinute* closeAt) = nullptr;
  const char* done = "";
  const char* already = "";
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
      if (timed) return {Close, "will close at", "already closes at"};
      return {Close, "is closed: it keeps its votes and takes no new ones", "is already closed"};
    case PollAction::Reopen:
      return {Reopen, "is open for votes again", "is already open"};
    case PollAction::Hide:
      return {Hide, "is hidden from callers", "is already hidden"};
    case PollAction::Unhide:
      return {Unhide, "is shown to callers again", "is not hidden"};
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
std::optional<LocalMinute> CloseTime(const std::string& text, std::ostream& errors, int& status) {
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

bool TopicExists(const PollArguments& arguments, std::ostream& errors) {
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

}  // namespace

int ChangeTopicState(const PollArguments& arguments, std::ostream& out, std::ostream& errors) {
  int status = kPollFailed;
  std::optional<LocalMinute> at;
  if (arguments.closeAt) {
    at = CloseTime(*arguments.closeAt, errors, status);
    if (!at) return status;
  }
  if (!TopicExists(arguments, errors)) return kPollFailed;
  const StateChange change = ChangeOf(arguments.action, at.has_value());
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
  return NameDamagedStates(damaged, changed ? "it is kept as a note" : "it has no effect",
                           errors);
}

}  // namespace pollwright
