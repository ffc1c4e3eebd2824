// The JSON export (RFC 8259): {"topics": [...]}, each topic with its number, text, creator,
// state, closing time (null when it has none), voters and choices. Strings are UTF-8 with
// quotes, backslashes and control characters escaped.
#include <cstdio>

#include "app/tools/cp437_text.h"
#include "app/tools/poll_export.h"

namespace pollwright {
namespace {

// Builds the JSON text by hand, from the inside out: String quotes and escapes a value, Choice and
// Topic make the objects, and ExportJson joins the published topics into one document. Record
// fields become UTF-8 before String sees them, so bytes from 0x20 up, other than quote and
// backslash, are copied as they are. Numbers are written bare.
std::string String(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Choice(const TopicSummary& topic, int k) {
  return "{\"number\": " + std::to_string(k) +
         ", \"text\": " + String(FieldAsUtf8(topic.record.ChoiceText[k - 1])) +
         ", \"votes\": " + std::to_string(topic.tally.counters[k - 1]) +
         ", \"share\": " + std::to_string(ChoiceShare(topic, k)) + "}";
}

std::string Topic(const TopicSummary& topic) {
  std::string json = "    {\n      \"number\": " + std::to_string(topic.number) + ",\n";
  json += "      \"topic\": " + String(FieldAsUtf8(topic.record.TopicText)) + ",\n";
  json += "      \"creator\": " + String(FieldAsUtf8(topic.record.CreatorName)) + ",\n";
  json += "      \"state\": " + String(PublishedState(topic)) + ",\n";
  // Only a real time goes through String; null must stay unquoted, or it would read as text.
  json += "      \"closes_at\": " +
          (topic.state.closesAt ? String(FormatLocalMinute(*topic.state.closesAt)) : "null") +
          ",\n";
  json += "      \"voters\": " + std::to_string(topic.tally.voters) + ",\n";
  json += "      \"choices\": [";
  const std::vector<int> choices = ChoicesInUse(topic.record);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The separator goes before each item, so no comma follows the last one, which JSON forbids.
    json += (i == 0 ? "\n        " : ",\n        ") + Choice(topic, choices[i]);
  }
  // With no choices the bracket closes at once and gives "[]".
  return json + (choices.empty() ? "]\n    }" : "\n      ]\n    }");
}

}  // namespace

std::string ExportJson(const PollSnapshot& poll) {
  std::string json = "{\n  \"topics\": [";
  const std::vector<const TopicSummary*> topics = PublishedTopics(poll);
  for (std::size_t i = 0; i < topics.size(); ++i) {
    json += (i == 0 ? "\n" : ",\n") + Topic(*topics[i]);
  }
  return json + (topics.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace pollwright
