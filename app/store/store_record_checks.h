// The record checks of the store check, with no file in sight: which names are vote files,
// and what is out of range in topic records and in the vote records of one topic.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/topic_records.h"

namespace pollwright {

// The topic number of a vote file's name, "topic" + n + ".dat" in any case with n from 1 to
// 32767 written without leading zeros (the only names the door opens); nothing otherwise.
std::optional<int> VoteFileTopic(std::string_view fileName);

// The records of whole topic records' bytes.
std::vector<TopicRecord> DecodeTopics(std::string_view records);

// Each topic without text, without a choice, or with a choice in use after an empty one
// (the results would show its share on the wrong row).
std::vector<std::string> TopicRecordProblems(const std::vector<TopicRecord>& topics);

// Each vote with no voter's name, with a choice byte that is not "1" to "6", or for a choice
// `topic` does not have (no topic: the choices are not checked), and each voter found more
// than once.
std::vector<std::string> VoteRecordProblems(std::string_view records, const TopicRecord* topic);

// A name or text from a record, safe to print on any terminal: printable ASCII as it is,
// every other byte as \xNN.
std::string PrintableBytes(std::string_view bytes);

}  // namespace pollwright
