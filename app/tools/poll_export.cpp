// What every export shares: which topics are published, and the choice of format.
#include "app/tools/poll_export.h"

namespace pollwright {

std::vector<const TopicSummary*> PublishedTopics(const PollSnapshot& poll) {
  std::vector<const TopicSummary*> topics;
  for (const TopicSummary& topic : poll.topics) {
    if (!topic.state.hidden) topics.push_back(&topic);
  }
  return topics;
}

const char* PublishedState(const TopicSummary& topic) { return topic.closed ? "closed" : "open"; }

std::string ExportPoll(const PollSnapshot& poll, ExportFormat format) {
  switch (format) {
    case ExportFormat::Csv:
      return ExportCsv(poll);
    case ExportFormat::Json:
      return ExportJson(poll);
    case ExportFormat::Html:
      return ExportHtml(poll);
  }
  return {};
}

}  // namespace pollwright
