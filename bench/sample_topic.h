// The numbered topic that fills the benchmarks' largest TOPICS.DAT: the same records for the
// store benchmarks and the paging row.
#pragma once

#include <string>

#include "app/store/topic_records.h"

namespace pollwright::bench {

inline TopicRecord SampleTopic(int number) {
  TopicRecord topic;
  topic.CreatorName = "Caller " + std::to_string(number);
  topic.TopicText = "Question number " + std::to_string(number) + "?";
  topic.ChoiceText = {"Yes", "No", "Perhaps", "", "", ""};
  return topic;
}

}  // namespace pollwright::bench
