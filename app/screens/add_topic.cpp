// Adding a topic: the topic text and one to six choices, shown once more for confirmation and
// appended to the topic file as its next topic.
#include <string>

#include "app/screens/poll_screens.h"
#include "app/screens/screen_steps.h"
#include "app/screens/store_failure_notice.h"
#include "app/screens/topic_listing.h"
#include "app/screens/work_area.h"
#include "app/shared/capitalize_name.h"
#include "app/shared/padded_text.h"
#include "app/store/topic_store.h"

namespace pollwright {
namespace {

std::string FieldColour(const ProgramColours& c) { return c.AnsiOnBlue + c.AnsiHiMagenta; }

bool ConfirmNewTopic(PollApp& app) {
  ClearWorkArea(app);
  PrintAt(app.door, 12, 32, app.colours.AnsiHiGreen + "Add a new topic?");
  return WaitForYesNo(app.door) == 'Y';
}

// The topic text as typed, or empty when the caller typed nothing but spaces.
std::string EnterTopicText(PollApp& app) {
  const ProgramColours& c = app.colours;
  ClearWorkArea(app);
  PrintAt(app.door, 8, 32, c.AnsiHiGreen + "Enter your topic:");
  std::string text =
      InputAt(app.door, 10, 8, c.AnsiHiGreen + ":", FieldColour(c), TopicRecord::kTopicWidth);
  if (!FieldInUse(text)) return {};
  return text;
}

// Choices 1 to 6 as typed, up to the first blank one; false when even the first is blank.
bool EnterChoices(PollApp& app, TopicRecord& topic) {
  const ProgramColours& c = app.colours;
  ClearWorkArea(app);
  PrintAt(app.door, 7, 31, c.AnsiBlue + "Enter Selections:");
  for (int i = 1; i <= TopicRecord::kChoices; ++i) {
    std::string choice =
        InputAt(app.door, 6 + 2 * i, 6, c.AnsiHiGreen + "Choice " + std::to_string(i) + ":",
                FieldColour(c), TopicRecord::kChoiceWidth);
    if (!FieldInUse(choice)) return i > 1;
    topic.ChoiceText[i - 1] = std::move(choice);
  }
  return true;
}

bool ConfirmTopic(PollApp& app, const TopicRecord& topic) {
  const ProgramColours& c = app.colours;
  ClearWorkArea(app);
  ShowTopicHeading(app, 8, 9, 40, topic.TopicText, topic.CreatorName);
  for (int i = 1; i <= TopicRecord::kChoices; ++i) {
    const std::string& choice = topic.ChoiceText[i - 1];
    if (choice.empty()) continue;
    PrintAt(app.door, 11 + i, 9, ChoiceLine(c, i, choice, true));
  }
  PrintAt(app.door, 18, 33, c.AnsiHiGreen + "Are You Sure?");
  return WaitForYesNo(app.door) == 'Y';
}

void StoreTopic(PollApp& app, const TopicRecord& topic) {
  StoreError error;
  std::optional<TopicFile> file = TopicFile::Open(app.directory, OpenMode::ReadWrite, error);
  if (file) file->AppendTopic(topic, error);
  if (!error.ok) ShowStoreFailure(app, error, ScreenArea::WorkArea);
}

}  // namespace

void AddTopic(PollApp& app) {
  // The caller's name is already in proper-name case; passing it through once more keeps
  // the creator name in that form whatever the start-up did. The confirmation shows it
  // whole; the record written keeps its first 30 characters. Choices left unused stay empty.
  TopicRecord topic;
  topic.CreatorName = CapitalizeName(app.caller.UserName);

  if (!ConfirmNewTopic(app)) return;
  topic.TopicText = EnterTopicText(app);
  if (topic.TopicText.empty()) return;
  if (!EnterChoices(app, topic)) return;
  if (!ConfirmTopic(app, topic)) return;
  StoreTopic(app, topic);
}

}  // namespace pollwright
