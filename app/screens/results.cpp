// The results screen behind the menu key S: over the whole screen, one topic with each
// choice's share of the votes in whole percent and the number of voters.
#include <string>

#include "app/screens/entry_number.h"
#include "app/screens/poll_screens.h"
#include "app/screens/screen_steps.h"
#include "app/screens/store_failure_notice.h"
#include "app/screens/topic_listing.h"
#include "app/screens/vote_share.h"
#include "app/screens/work_area.h"
#include "app/shared/padded_text.h"
#include "app/store/state_file.h"
#include "app/store/topic_store.h"
#include "doorkit/number_text.h"

namespace pollwright {
namespace {

enum class Next { StartOver, ReturnToMenu };

void DrawHeading(PollApp& app) {
  const ProgramColours& c = app.colours;
  app.door.DoorCls();
  PrintAt(app.door, 1, 20, c.AnsiBold + c.AnsiBlue + "Graphical Analysis of a Particular Topic");
  PrintAt(app.door, 3, 1, c.AnsiHiGreen + "Choose Topic to View:");
}

// The entry at "Which One?", asked again while it is above the number of topics or names a
// hidden topic. Empty when the caller left the prompt blank; `error` set when the topic file
// or the topic states could not be read.
std::string AskTopicEntry(PollApp& app, StoreError& error) {
  const ProgramColours& c = app.colours;
  for (;;) {
    std::string entry =
        InputAt(app.door, 22, 33, c.AnsiHiGreen + "Which One?", c.AnsiOnBlue + c.AnsiHiMagenta, 2);
    if (!FieldInUse(entry)) return {};
    std::optional<TopicFile> file = TopicFile::Open(app.directory, OpenMode::ReadOnly, error);
    if (!file) return {};
    const int count = file->TopicCount(error);
    if (!error.ok) return {};
    const std::optional<TopicStates> states = ReadTopicStates(app.directory, error);
    if (!states) return {};
    const int n = EntryNumber(entry);
    if (n <= count && !states->IsHidden(n)) return entry;
    PrintAt(app.door, 22, 32, c.AnsiHiGreen + "Invalid Entry");
    app.door.DoorWaitAnyKey();
    app.door.DoorGotoXY(22, 40);
    app.door.DoorEraseBack(15);
  }
}

// The topic and its choices in use; gives the number of those choices.
int ShowTopic(PollApp& app, const TopicRecord& topic) {
  const ProgramColours& c = app.colours;
  ShowTopicHeading(app, 3, 5, 35, topic.TopicText, topic.CreatorName);
  int inUse = 0;
  for (int h = 1; h <= TopicRecord::kChoices; ++h) {
    const std::string& choice = topic.ChoiceText[h - 1];
    if (!FieldInUse(choice)) continue;
    ++inUse;
    PrintAt(app.door, 5 + h, 8, ChoiceLine(c, h, choice, true));
  }
  return inUse;
}

// Counts the votes of topic `n`; a vote whose digit names no choice counts only as a voter.
bool CountVotes(PollApp& app, int n, VoteTally& tally, StoreError& error) {
  std::optional<VoteFile> votes = VoteFile::Open(app.directory, n, error);
  if (!votes) return false;
  const std::optional<VoteTally> counted = votes->Tally(error);
  if (!counted) return false;
  tally = *counted;
  return true;
}

void ShowShares(PollApp& app, const VoteTally& tally, int choicesInUse) {
  const ProgramColours& c = app.colours;
  for (int k = 1; k <= choicesInUse; ++k) {
    const int share = VoteShare(tally.counters[k - 1], tally.voters);
    PrintAt(app.door, 5 + k, 1,
            c.AnsiBold + c.AnsiCyan + " " + std::to_string(share) + " " + c.AnsiHiGreen + "%");
  }
  app.door.DoorGotoXY(15, 25);
  if (tally.voters == 0) return;
  const char* line =
      tally.voters == 1 ? " Voter Voted on This Topic." : " Voters Voted on This Topic.";
  app.door.DoorPrintLine(c.AnsiBold + c.AnsiMagenta + NumberText(tally.voters) + c.AnsiHiGreen +
                         line);
}

// Topic `n` with its shares; false (with `error` set) when its files could not be read.
bool ShowTopicResults(PollApp& app, int n, StoreError& error) {
  int choicesInUse = 0;
  {
    std::optional<TopicFile> file = TopicFile::Open(app.directory, OpenMode::ReadOnly, error);
    if (!file) return false;
    const TopicRecord topic = file->ReadTopic(n, error);
    if (!error.ok) return false;
    choicesInUse = ShowTopic(app, topic);
  }
  VoteTally tally;
  if (!CountVotes(app, n, tally, error)) return false;
  ShowShares(app, tally, choicesInUse);
  return true;
}

Next AskViewAnother(PollApp& app) {
  const ProgramColours& c = app.colours;
  const std::string prompt = c.AnsiBold + c.AnsiMagenta + "View Another Topic?";
  PrintAt(app.door, 20, 30, prompt);
  for (;;) {
    const std::string key = UpperCaseAscii(app.door.DoorGetKey());
    if (key == "Y") return Next::StartOver;
    if (key == "N") return Next::ReturnToMenu;
    app.door.DoorPrintLine(prompt);
  }
}

Next Fail(PollApp& app, const StoreError& error) {
  ShowStoreFailure(app, error, ScreenArea::WholeScreen);
  return Next::ReturnToMenu;
}

Next ShowOnce(PollApp& app) {
  DrawHeading(app);
  TopicListingOutcome listing = TopicListing(app, ListingVariant::Results);
  if (!TopicsShown(listing.result)) return Next::ReturnToMenu;
  listing.file->Close();

  StoreError error;
  const std::string entry = AskTopicEntry(app, error);
  if (!error.ok) return Fail(app, error);
  if (entry.empty()) return Next::ReturnToMenu;

  BlankRows(app, 2, 22);
  const int n = EntryNumber(entry);
  if (n >= 1 && !ShowTopicResults(app, n, error)) return Fail(app, error);
  return AskViewAnother(app);
}

}  // namespace

void ShowResults(PollApp& app) {
  while (ShowOnce(app) == Next::StartOver) {
  }
}

}  // namespace pollwright
