// Publishing the poll's results: every topic that is not hidden, its state, each choice in use
// with its votes and its share (rounded as the door's results screen rounds), and the number
// of voters, as CSV (RFC 4180), JSON (RFC 8259) or one self-contained HTML page. Callers' text
// is decoded from code page 437 to UTF-8 and escaped as each format needs.
#pragma once

#include <string>

#include "app/tools/poll_arguments.h"
#include "app/tools/poll_snapshot.h"

namespace pollwright {

std::string ExportCsv(const PollSnapshot& poll);
std::string ExportJson(const PollSnapshot& poll);
std::string ExportHtml(const PollSnapshot& poll);
std::string ExportPoll(const PollSnapshot& poll, ExportFormat format);

// The topics a published export shows: those that are not hidden.
std::vector<const TopicSummary*> PublishedTopics(const PollSnapshot& poll);

// "open" or "closed".
const char* PublishedState(const TopicSummary& topic);

}  // namespace pollwright
