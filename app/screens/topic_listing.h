// The paged listing of every topic with its number, shown by the list, voting and results
// screens; each variant puts the lines in its own place and goes on in its own way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/screens/poll_app.h"
#include "app/store/topic_store.h"

namespace pollwright {

enum class ListingVariant { List, Vote, Results };

enum class ListingResult {
  Listed,   // every topic shown
  Stopped,  // the caller answered N at "More?(Y/N)"
  Empty,    // no topics: the caller has been told and has pressed a key
  Failed,   // the topic file could not be used: the caller has been told
};

struct TopicListingOutcome {
  ListingResult result;
  // Open after Listed and Stopped, for the calling screen to read from and close.
  std::optional<TopicFile> file;
  int topicCount = 0;
};

// The colours around a listing line's number, joined once for a whole listing.
struct TopicLineColours {
  explicit TopicLineColours(const ProgramColours& colours);
  std::string beforeNumber;  // blue "(", then bright cyan
  std::string afterNumber;   // blue ") ", then bright green
};

// One line of the listing into `line` (its storage reused), without its line end: the number
// in parentheses (two characters wide for 1 to 99, a space before a single digit and before
// 100 and up) and the full topic text in its colours.
void TopicLine(const TopicLineColours& colours, int number, std::string_view topicText,
               std::string& line);

// The heading of one topic as the add, voting and results screens show it: the topic text at
// (`row`, `column`), and "- " with its creator's name on the row below at `creatorColumn`.
void ShowTopicHeading(PollApp& app, int row, int column, int creatorColumn, std::string_view text,
                      std::string_view creator);

// The line of choice `number` under a topic heading, without its line end: the digit in
// parentheses (after a space when `spaceBeforeDigit`) and the choice text, in their colours.
std::string ChoiceLine(const ProgramColours& colours, int number, std::string_view text,
                       bool spaceBeforeDigit);

// True when topics were shown (all of them, or up to the caller's N at "More?(Y/N)"), so the
// screen can go on to ask for a topic number.
bool TopicsShown(ListingResult result);

// Lists the topics from topic 1 on a fresh page in the layout of `variant`, leaving out the
// topics the sysop has hidden (the others keep their numbers); with every topic hidden the
// caller is told there are none.
TopicListingOutcome TopicListing(PollApp& app, ListingVariant variant);

}  // namespace pollwright
