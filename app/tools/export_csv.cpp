// The CSV export (RFC 4180): a header row, then one row per choice in use (a topic with no
// choice in use gets one row with the choice columns empty); rows end in CR LF, and a field
// holding a comma, a quote or a line break is quoted with its quotes doubled.
#include "app/tools/cp437_text.h"
#include "app/tools/poll_export.h"

namespace pollwright {
namespace {

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Row(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : ",") + Field(fields[i]);
  return row + "\r\n";
}

std::vector<std::string> TopicFields(const TopicSummary& topic) {
  return {std::to_string(topic.number),
          FieldAsUtf8(topic.record.TopicText),
          FieldAsUtf8(topic.record.CreatorName),
          PublishedState(topic),
          topic.state.closesAt ? FormatLocalMinute(*topic.state.closesAt) : "",
          std::to_string(topic.tally.voters)};
}

}  // namespace

std::string ExportCsv(const PollSnapshot& poll) {
  std::string csv = Row({"topic", "topic_text", "creator", "state", "closes_at", "voters", "choice",
                         "choice_text", "votes", "share"});
  for (const TopicSummary* topic : PublishedTopics(poll)) {
    const std::vector<std::string> fields = TopicFields(*topic);
    const std::vector<int> choices = ChoicesInUse(topic->record);
    if (choices.empty()) {
      std::vector<std::string> row = fields;
      row.insert(row.end(), {"", "", "", ""});
      csv += Row(row);
    }
    for (const int k : choices) {
      std::vector<std::string> row = fields;
      row.insert(row.end(), {std::to_string(k), FieldAsUtf8(topic->record.ChoiceText[k - 1]),
                             std::to_string(topic->tally.counters[k - 1]),
                             std::to_string(ChoiceShare(*topic, k))});
      csv += Row(row);
    }
  }
  return csv;
}

}  // namespace pollwright
