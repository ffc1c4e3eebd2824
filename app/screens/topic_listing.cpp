// The paged topic listing in its three layouts.
#include "app/screens/topic_listing.h"

#include <array>
#include <charconv>

#include "app/screens/screen_steps.h"
#include "app/screens/store_failure_notice.h"
#include "app/screens/work_area.h"
#include "app/store/state_file.h"

namespace pollwright {
namespace {

// What differs between the listing variants. LayoutOf fills these fields by position, so a field
// added or moved here must be matched in each of its rows.
struct ListingLayout {
  OpenMode mode;
  int firstRow;
  int column;
  int linesPerPage;
  int moreRow;
  int moreColumn;
  int noTopicsRow;
  int noTopicsColumn;
  ScreenArea area;  // the work area, or rows 5 to 22 of the whole screen
};

// The page and its prompt must not overlap: List and Vote put 10 lines on rows 8 to 17 with the
// prompt on row 18, while Results puts 16 lines on rows 5 to 20 with the prompt on row 22.
ListingLayout LayoutOf(ListingVariant variant) {
  switch (variant) {
    case ListingVariant::List:
      return {OpenMode::ReadOnly, 8, 6, 10, 18, 35, 12, 31, ScreenArea::WorkArea};
    case ListingVariant::Vote:
      return {OpenMode::ReadWrite, 8, 6, 10, 18, 35, 12, 31, ScreenArea::WorkArea};
    case ListingVariant::Results:
      return {OpenMode::ReadWrite, 5, 4, 16, 22, 35, 12, 30, ScreenArea::WholeScreen};
  }
  return {};
}

// For the whole-screen layout the blanking starts at row 5, which keeps the results heading on
// rows 1 and 3 in place from page to page.
void ClearPage(PollApp& app, const ListingLayout& layout) {
  switch (layout.area) {
    case ScreenArea::WorkArea:
      ClearWorkArea(app);
      break;
    case ScreenArea::WholeScreen:
      BlankRows(app, 5, 22);
      break;
  }
}

// "More?(Y/N)": true to go on with the next page.
bool AskForMore(PollApp& app, const ListingLayout& layout) {
  const ProgramColours& c = app.colours;
  PrintAt(app.door, layout.moreRow, layout.moreColumn, c.AnsiBold + c.AnsiBlue + "More?(Y/N)");
  // N leaves the page standing, so the calling screen can ask for a topic number while the list is
  // still in view.
  if (WaitForYesNo(app.door) == 'N') return false;
  ClearPage(app, layout);
  return true;
}

// No topics: the empty file just created by the open is removed again and the caller told.
void ShowNoTopics(PollApp& app, const ListingLayout& layout, TopicFile& file) {
  const ProgramColours& c = app.colours;
  // The file is closed before its removal is tried, because Windows can refuse to delete a file
  // that is still open.
  file.Close();
  // The 29 spaces cover the 21 characters of "Choose Topic to View:", which the results screen
  // printed at this position.
  if (layout.area == ScreenArea::WholeScreen) PrintAt(app.door, 3, 1, std::string(29, ' '));
  app.door.DoorGotoXY(layout.noTopicsRow, layout.noTopicsColumn);
  // Nothing is lost when the empty file stays behind, so the caller is not troubled with it.
  StoreError error;
  if (!RemoveEmptyTopicFile(app.directory, error)) app.door.DoorStatusMessage(error.message);
  app.door.DoorPrintLine(c.AnsiBold + c.AnsiCyan + "No Topics! Add One!");
  app.door.DoorWaitAnyKey();
}

// The outcome carries no file, so a calling screen must check the result before it touches the
// file.
TopicListingOutcome Failed(PollApp& app, const ListingLayout& layout, const StoreError& error) {
  ShowStoreFailure(app, error, layout.area);
  return {ListingResult::Failed, std::nullopt, 0};
}

TopicListingOutcome NoTopics(PollApp& app, const ListingLayout& layout, TopicFile& file) {
  ShowNoTopics(app, layout, file);
  return {ListingResult::Empty, std::nullopt, 0};
}

}  // namespace

TopicLineColours::TopicLineColours(const ProgramColours& c)
    : beforeNumber(c.AnsiBlue + "(" + c.AnsiBold + c.AnsiCyan),
      afterNumber(c.AnsiBlue + ") " + c.AnsiHiGreen) {}

void TopicLine(const TopicLineColours& colours, int number, std::string_view topicText,
               std::string& line) {
  line.assign(colours.beforeNumber);
  // Gives "( 7) ", "(42) " and "( 100) ".
  if (number < 10 || number > 99) line.push_back(' ');
  // Twelve characters hold any 32-bit int, the longest being "-2147483648" with 11, so the
  // conversion cannot run out of room and only its end pointer is used.
  std::array<char, 12> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  line.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  line.append(colours.afterNumber).append(topicText);
}

void ShowTopicHeading(PollApp& app, int row, int column, int creatorColumn, std::string_view text,
                      std::string_view creator) {
  const ProgramColours& c = app.colours;
  PrintAt(app.door, row, column, c.AnsiHiMagenta + std::string(text));
  PrintAt(app.door, row + 1, creatorColumn,
          c.AnsiBold + c.AnsiBlue + "- " + c.AnsiBlue + std::string(creator));
}

std::string ChoiceLine(const ProgramColours& c, int number, std::string_view text,
                       bool spaceBeforeDigit) {
  return c.AnsiBlue + "(" + c.AnsiBold + c.AnsiCyan + (spaceBeforeDigit ? " " : "") +
         std::to_string(number) + c.AnsiBlue + ") " + c.AnsiBold + c.AnsiCyan + std::string(text);
}

// Stopped counts as shown because the prompt that leads to it comes only after a full page of
// topics.
bool TopicsShown(ListingResult result) {
  switch (result) {
    case ListingResult::Listed:
    case ListingResult::Stopped:
      return true;
    case ListingResult::Empty:
    case ListingResult::Failed:
      return false;
  }
  return false;
}

// Reads the hidden states, opens the topic file and counts its topics before printing anything,
// then walks the topics by number. Failures are shown to the caller here, so the calling screen
// only has to return. On success the open file moves into the outcome, and the calling screen goes
// on with it.
TopicListingOutcome TopicListing(PollApp& app, ListingVariant variant) {
  const ListingLayout layout = LayoutOf(variant);
  StoreError error;
  std::optional<TopicStates> states = ReadTopicStates(app.directory, error);
  if (!states) return Failed(app, layout, error);
  std::optional<TopicFile> file = TopicFile::Open(app.directory, layout.mode, error);
  if (!file) return Failed(app, layout, error);
  const int count = file->TopicCount(error);
  // A failed count shows only in the error, so this check must come before the count is used.
  if (!error.ok) return Failed(app, layout, error);

  int line = 0;
  int shown = 0;
  const TopicLineColours colours(app.colours);
  std::string text;
  std::string printed;
  // The topic number, the row on the page and the total shown run separately. With topic 2 of 3
  // hidden, topic 3 is printed as number 3 on the second row of the page.
  for (int n = 1; n <= count; ++n) {
    if (states->IsHidden(n)) continue;
    ++line;
    ++shown;
    file->ReadTopicText(n, text, error);
    if (!error.ok) return Failed(app, layout, error);
    TopicLine(colours, n, text, printed);
    PrintAt(app.door, layout.firstRow + line - 1, layout.column, printed);
    if (line < layout.linesPerPage) continue;
    line = 0;
    if (!AskForMore(app, layout)) return {ListingResult::Stopped, std::move(file), count};
  }
  // The total is tested and not the row counter, which is back at 0 after a full page.
  if (shown == 0) return NoTopics(app, layout, *file);
  return {ListingResult::Listed, std::move(file), count};
}

}  // namespace pollwright
