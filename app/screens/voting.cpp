// Voting behind the menu key V: the listing, a topic number, the topic with its choices, one
// key for the choice and a confirmation; each caller votes once per topic, and never on a
// topic the sysop has hidden or closed.
#include <string>

#include "app/screens/entry_number.h"
#include "app/screens/poll_screens.h"
#include "app/screens/screen_steps.h"
#include "app/screens/store_failure_notice.h"
#include "app/screens/topic_listing.h"
#include "app/screens/work_area.h"
#include "app/shared/padded_text.h"
#include "app/store/state_file.h"
#include "app/store/topic_store.h"

namespace pollwright {
namespace {

// What the caller chose to do after one pass of the screen.
enum class Next { StartOver, ReturnToMenu };

// The topic number typed at "Which Topic?", asked again until it names a topic that is not
// hidden (as the sysop's states say at that moment); 0 when the caller left the prompt blank,
// -1 when the states could not be read (`error` says why).
int AskTopicNumber(PollApp& app, int topicCount, StoreError& error) {
  const ProgramColours& c = app.colours;
  for (;;) {
    const std::string entry = InputAt(app.door, 18, 33, c.AnsiHiGreen + "Which Topic?",
                                      c.AnsiOnBlue + c.AnsiHiMagenta, 2);
    if (!FieldInUse(entry)) return 0;
    const int n = EntryNumber(entry);
    if (n < 1 || n > topicCount) continue;
    const std::optional<TopicStates> states = ReadTopicStates(app.directory, error);
    if (!states) return -1;
    if (!states->IsHidden(n)) return n;
  }
}

// True when topic `n` is hidden or closed now, or (with `error` set) when the states cannot
// be read.
bool RefusesVote(PollApp& app, int n, StoreError& error) {
  const std::optional<TopicStates> states = ReadTopicStates(app.directory, error);
  return !states || states->RefusesVotes(n, CurrentLocalMinute());
}

Next RefuseClosedTopic(PollApp& app) {
  const ProgramColours& c = app.colours;
  PrintAt(app.door, 18, 23, c.AnsiBold + c.AnsiCyan + "Voting on this topic is closed.");
  app.door.DoorWaitAnyKey();
  return Next::StartOver;
}

Next RefuseSecondVote(PollApp& app) {
  const ProgramColours& c = app.colours;
  PrintAt(app.door, 18, 23, c.AnsiBold + c.AnsiCyan + "Sorry, you already voted on that one...");
  app.door.DoorWaitAnyKey();
  return Next::StartOver;
}

// The topic with its choices; gives the number of the last choice in use.
int ShowTopic(PollApp& app, const TopicRecord& topic) {
  const ProgramColours& c = app.colours;
  ClearWorkArea(app);
  ShowTopicHeading(app, 8, 9, 40, topic.TopicText, topic.CreatorName);
  int lastChoice = 0;
  for (int i = 1; i <= TopicRecord::kChoices; ++i) {
    const std::string& choice = topic.ChoiceText[i - 1];
    if (!FieldInUse(choice)) continue;
    lastChoice = i;
    PrintAt(app.door, 10 + i, 9, ChoiceLine(c, i, choice, false));
  }
  return lastChoice;
}

// One key at "Selection:", asked again until it is the digit of a choice in use.
std::string AskSelection(PollApp& app, int lastChoice) {
  for (;;) {
    PrintAt(app.door, 18, 34, app.colours.AnsiHiGreen + "Selection:");
    std::string key = UpperCaseAscii(app.door.DoorGetKey());
    const int value = EntryNumber(key);
    if (value >= 1 && value <= lastChoice) return key;
  }
}

Next AskVoteAgain(PollApp& app) {
  app.door.DoorEraseBack(19);
  app.door.DoorGotoXY(18, 30);
  app.door.DoorPrint("       ");
  PrintAt(app.door, 18, 32, app.colours.AnsiHiGreen + "Vote on Another?");
  return WaitForYesNo(app.door) == 'Y' ? Next::StartOver : Next::ReturnToMenu;
}

Next Fail(PollApp& app, const StoreError& error) {
  ShowStoreFailure(app, error, ScreenArea::WorkArea);
  return Next::ReturnToMenu;
}

// One pass: listing, topic, choice and confirmation. The topic and vote files close when the
// pass ends, whichever way it ends.
Next VoteOnce(PollApp& app) {
  ClearWorkArea(app);
  TopicListingOutcome listing = TopicListing(app, ListingVariant::Vote);
  if (!TopicsShown(listing.result)) return Next::ReturnToMenu;
  StoreError error;
  const int n = AskTopicNumber(app, listing.topicCount, error);
  if (n < 0) return Fail(app, error);
  if (n == 0) return Next::ReturnToMenu;
  if (RefusesVote(app, n, error)) return error.ok ? RefuseClosedTopic(app) : Fail(app, error);

  const std::string& name = app.caller.UserName;
  std::optional<VoteFile> votes = VoteFile::Open(app.directory, n, error);
  if (!votes) return Fail(app, error);
  const bool voted = votes->HasVoted(name, error);
  if (!error.ok) return Fail(app, error);
  if (voted) return RefuseSecondVote(app);

  const TopicRecord topic = listing.file->ReadTopic(n, error);
  if (!error.ok) return Fail(app, error);
  const int lastChoice = ShowTopic(app, topic);
  if (lastChoice == 0) return Next::StartOver;  // a topic with no choice cannot take a vote

  const std::string key = AskSelection(app, lastChoice);
  app.door.DoorEraseBack(10);
  PrintAt(app.door, 18, 31, app.colours.AnsiHiGreen + "#" + key + ", are you sure?");
  if (WaitForYesNo(app.door) == 'N') return Next::StartOver;

  // The check is made again under the file's lock, so a caller on two nodes at once still
  // votes only once; so is the topic's state, which the sysop may have changed while the
  // caller chose.
  const VoteGate closed = [&app, n](StoreError& stateError) {
    return RefusesVote(app, n, stateError);
  };
  switch (votes->AppendVoteIfNotVoted(name, key[0], closed, error)) {
    case VoteOutcome::Stored:
      break;
    case VoteOutcome::AlreadyVoted:
      return RefuseSecondVote(app);
    case VoteOutcome::Refused:
      return RefuseClosedTopic(app);
    case VoteOutcome::Failed:
      return Fail(app, error);
  }
  votes->Close();
  listing.file->Close();
  return AskVoteAgain(app);
}

}  // namespace

void VoteOnTopic(PollApp& app) {
  while (VoteOnce(app) == Next::StartOver) {
  }
}

}  // namespace pollwright
