// Drawing `list` and `show` as text.
#include "app/tools/poll_listing.h"

#include <algorithm>

#include "app/tools/cp437_text.h"

namespace pollwright {
namespace {

// Builds the text of `list` and `show` as lines of aligned columns. Both first measure the decoded
// text to find the column widths, then pad the cells and pass the finished line through Fitted,
// which cuts it to the terminal. Text from records is measured with Utf8Length and not by its
// bytes, because one glyph can take several and the columns would drift.
constexpr std::size_t kBarCells = 20;
// The narrowest choice column `show` cuts to, however narrow the terminal.
constexpr std::size_t kLeastChoiceWidth = 10;

// Counts bytes, which suits the digits and plain headings passed to it. Text wider than the column
// is left whole; without the comparison the unsigned subtraction would wrap to a huge count.
std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The line break is added after the cut, so a narrow terminal cannot lose it.
std::string Fitted(const std::string& line, std::size_t width) {
  return (width == 0 ? line : Utf8Prefix(line, width)) + "\n";
}

std::string Bar(int share) {
  // Adding 50 rounds to the nearest cell: a share of 33 gives (660 + 50) / 100 = 7 cells, 2 gives
  // 90 / 100 = 0 and 100 gives all 20.
  const auto filled = static_cast<std::size_t>((share * static_cast<int>(kBarCells) + 50) / 100);
  std::string bar;
  for (std::size_t i = 0; i < kBarCells; ++i) bar += i < filled ? "\u2588" : "\u00B7";
  return bar;
}

std::string Voters(int voters) {
  return std::to_string(voters) + (voters == 1 ? " voter" : " voters");
}

// The widest text of `column` over the topics, at least the heading's.
std::size_t ColumnWidth(const PollSnapshot& poll, const std::string& heading,
                        std::string (*column)(const TopicSummary&)) {
  std::size_t width = Utf8Length(heading);
  for (const TopicSummary& topic : poll.topics) width = std::max(width, Utf8Length(column(topic)));
  return width;
}

std::string NumberColumn(const TopicSummary& t) { return std::to_string(t.number); }
std::string VotesColumn(const TopicSummary& t) { return std::to_string(t.tally.voters); }
std::string CreatorColumn(const TopicSummary& t) { return FieldAsUtf8(t.record.CreatorName); }

std::string ShowStateLine(const TopicSummary& topic) {
  std::string line = "By " + FieldAsUtf8(topic.record.CreatorName) + ". ";
  if (topic.state.hidden) line += "Hidden. ";
  // This has to come before the closing time: a topic past that time is closed, and would
  // otherwise read as "Open until" a moment already gone.
  if (topic.closed) {
    line += "Closed. ";
  } else if (topic.state.closesAt) {
    line += "Open until " + FormatLocalMinute(*topic.state.closesAt) + ". ";
  } else {
    line += "Open. ";
  }
  return line + Voters(topic.tally.voters) + ".";
}

std::string ChoiceLines(const TopicSummary& topic, std::size_t width) {
  const std::vector<int> choices = ChoicesInUse(topic.record);
  std::size_t textWidth = 0;
  for (const int k : choices) {
    textWidth = std::max(textWidth, Utf8Length(FieldAsUtf8(topic.record.ChoiceText[k - 1])));
  }
  // What a line takes besides the choice's text, in the order drawn: number and gap, gap, bar,
  // gap, votes, gap, share with its sign. That makes 41 columns, and it must be changed along with
  // the line built below.
  constexpr std::size_t kFixed = 5 + 2 + kBarCells + 2 + 5 + 2 + 5;
  // At width 80 the text gets at most 80 - 41 = 39 columns. At width 30 the inner min makes the
  // difference 0 where it would wrap, the floor raises it to 10, and Fitted then cuts the end of
  // the line. The column is not made wider than the longest text.
  if (width > 0)
    textWidth = std::min(textWidth, std::max(kLeastChoiceWidth, width - std::min(width, kFixed)));
  std::string lines;
  for (const int k : choices) {
    const int share = ChoiceShare(topic, k);
    const std::string text = Utf8Prefix(FieldAsUtf8(topic.record.ChoiceText[k - 1]), textWidth);
    lines += Fitted(RightAligned(std::to_string(k), 3) + "  " + Utf8Padded(text, textWidth) + "  " +
                        Bar(share) + "  " +
                        RightAligned(std::to_string(topic.tally.counters[k - 1]), 5) + "  " +
                        RightAligned(std::to_string(share), 3) + " %",
                    width);
  }
  return lines;
}

}  // namespace

std::string ListState(const TopicSummary& topic) {
  const std::string hidden = topic.state.hidden ? "hidden, " : "";
  if (topic.closed) return hidden + "closed";
  if (topic.state.closesAt) return hidden + "closes " + FormatLocalMinute(*topic.state.closesAt);
  return topic.state.hidden ? "hidden" : "open";
}

std::string ListText(const PollSnapshot& poll, std::size_t width) {
  if (poll.topics.empty()) return "The poll has no topics.\n";
  // The widths come from the same functions that fill the rows below, so a column cannot be
  // narrower than what is printed in it.
  const std::size_t number = ColumnWidth(poll, "#", NumberColumn);
  const std::size_t state = ColumnWidth(poll, "State", ListState);
  const std::size_t votes = ColumnWidth(poll, "Votes", VotesColumn);
  const std::size_t creator = ColumnWidth(poll, "Creator", CreatorColumn);
  const auto line = [&](const std::string& n, const std::string& s, const std::string& v,
                        const std::string& c, const std::string& text) {
    return Fitted(RightAligned(n, number) + "  " + Utf8Padded(s, state) + "  " +
                      RightAligned(v, votes) + "  " + Utf8Padded(c, creator) + "  " + text,
                  width);
  };
  std::string text = line("#", "State", "Votes", "Creator", "Topic");
  for (const TopicSummary& topic : poll.topics) {
    text += line(NumberColumn(topic), ListState(topic), VotesColumn(topic), CreatorColumn(topic),
                 FieldAsUtf8(topic.record.TopicText));
  }
  return text;
}

std::string ShowText(const TopicSummary& topic, const std::vector<VoteRecord>& votes,
                     std::size_t width) {
  std::string text = Fitted(
      "Topic " + std::to_string(topic.number) + ": " + FieldAsUtf8(topic.record.TopicText), width);
  // The extra line break leaves an empty line between the state and the choices.
  text += Fitted(ShowStateLine(topic), width) + "\n" + ChoiceLines(topic, width);
  if (votes.empty()) return text;
  text += "\nVoters:\n";
  for (const VoteRecord& vote : votes) {
    // A digit that decodes to nothing is shown as "?", so the voter is still listed with something
    // in the choice's place.
    const std::string digit = FieldAsUtf8(std::string(1, vote.ChoiceDigit));
    text += Fitted("  " + Utf8Padded(FieldAsUtf8(vote.VoterName), TopicRecord::kCreatorWidth) +
                       "  " + (digit.empty() ? "?" : digit),
                   width);
  }
  return text;
}

}  // namespace pollwright
