// The HTML export: one page with its style inside and nothing to fetch, no script, laid out
// in one column that reads on a phone and a desktop alike. Each topic shows its state, the
// number of voters and each choice as a horizontal bar as long as its share, with its votes
// and share written out. Every text from the files is escaped.
#include "app/tools/cp437_text.h"
#include "app/tools/poll_export.h"

namespace pollwright {
namespace {

// Builds the results page as one string: a fixed head with the styles, a section for each
// published topic, and a fixed foot. ExportHtml drives it, TopicSection writes a topic's heading
// and details, and ChoiceItem adds a bar for each choice in use. Text from the records goes
// through FieldAsUtf8 first and Escaped second, and only then between the tags. The class names
// written further down must match the style rules here.
constexpr const char* kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Poll results</title>\n"
    "<style>\n"
    "body{margin:0;font-family:system-ui,sans-serif;line-height:1.4;color:#1b1f24;"
    "background:#f4f5f7}\n"
    "main{max-width:46rem;margin:0 auto;padding:1rem}\n"
    "h1{font-size:1.5rem;margin:.5rem 0 1rem}\n"
    ".topic{background:#fff;border-radius:.5rem;padding:1rem;margin:0 0 1rem;"
    "box-shadow:0 1px 3px rgba(0,0,0,.15)}\n"
    ".topic h2{font-size:1.15rem;margin:0 0 .25rem;overflow-wrap:anywhere}\n"
    ".number{color:#5b6570;margin-right:.4rem}\n"
    ".meta{margin:0 0 .75rem;color:#5b6570;font-size:.9rem}\n"
    ".state{font-weight:600}\n"
    ".state.closed{color:#a4262c}\n"
    ".state.open{color:#1a7f37}\n"
    ".choices{list-style:none;margin:0;padding:0}\n"
    ".choice{margin:0 0 .6rem}\n"
    ".label{display:flex;justify-content:space-between;gap:1rem;font-size:.95rem}\n"
    ".label .text{overflow-wrap:anywhere}\n"
    ".label .count{white-space:nowrap;color:#5b6570}\n"
    ".bar{height:.9rem;background:#e3e6ea;border-radius:.45rem;overflow:hidden}\n"
    ".fill{height:100%;background:#2f6fde}\n"
    ".empty{color:#5b6570}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<main>\n"
    "<h1>Poll results</h1>\n";

constexpr const char* kFoot = "</main>\n</body>\n</html>\n";

// Works in one pass over the input, so the ampersands it writes are not escaped again: "a<b"
// becomes "a&lt;b". Bytes of multi-byte characters pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Voters(int voters) {
  if (voters == 0) return "no votes yet";
  return std::to_string(voters) + (voters == 1 ? " voter" : " voters");
}

// The closed flag is tested first, so a closed topic that also has a closing time reads "Closed"
// and not "Open until" a time.
std::string StateText(const TopicSummary& topic) {
  if (topic.closed) return "Closed";
  if (topic.state.closesAt) return "Open until " + FormatLocalMinute(*topic.state.closesAt);
  return "Open";
}

// Choices are numbered from 1 and the arrays from 0, so choice 2 reads index 1. The same share
// string is used for the label and the bar's width, so the two cannot differ: a share of 40 gives
// "40%" and width:40%.
std::string ChoiceItem(const TopicSummary& topic, int k) {
  const int votes = topic.tally.counters[k - 1];
  const std::string share = std::to_string(ChoiceShare(topic, k));
  return "<li class=\"choice\"><div class=\"label\"><span class=\"text\">" +
         Escaped(FieldAsUtf8(topic.record.ChoiceText[k - 1])) + "</span><span class=\"count\">" +
         std::to_string(votes) + (votes == 1 ? " vote" : " votes") + " &middot; " + share +
         "%</span></div><div class=\"bar\"><div class=\"fill\" style=\"width:" + share +
         "%\"></div></div></li>\n";
}

std::string TopicSection(const TopicSummary& topic) {
  const std::string number = std::to_string(topic.number);
  std::string html = "<section class=\"topic\" id=\"topic-" + number + "\">\n";
  html += "<h2><span class=\"number\">" + number + ".</span>" +
          Escaped(FieldAsUtf8(topic.record.TopicText)) + "</h2>\n";
  // PublishedState goes in unescaped as a class name, which the .state.open and .state.closed
  // rules colour; StateText gives the wording the reader sees.
  html += "<p class=\"meta\">by " + Escaped(FieldAsUtf8(topic.record.CreatorName)) +
          " &middot; <span class=\"state " + PublishedState(topic) + "\">" + StateText(topic) +
          "</span> &middot; <span class=\"voters\">" + Voters(topic.tally.voters) + "</span></p>\n";
  html += "<ol class=\"choices\">\n";
  // A topic with no choice in use leaves the list empty but still gets its section.
  for (const int k : ChoicesInUse(topic.record)) html += ChoiceItem(topic, k);
  return html + "</ol>\n</section>\n";
}

}  // namespace

std::string ExportHtml(const PollSnapshot& poll) {
  std::string html = kHead;
  const std::vector<const TopicSummary*> topics = PublishedTopics(poll);
  // The test is on the published topics, so the notice also appears when the snapshot holds topics
  // but none is published.
  if (topics.empty()) html += "<p class=\"empty\">There are no topics yet.</p>\n";
  for (const TopicSummary* topic : topics) html += TopicSection(*topic);
  return html + kFoot;
}

}  // namespace pollwright
