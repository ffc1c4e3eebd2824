// The poll command's command line: each action with its topic and options, options before or
// after the action and in each spelling, and every malformed line refused with a reason.
#include "app/tools/poll_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pollwright {
namespace {

// Checks ParsePollArguments from both sides: one test reads fields out of accepted lines, the
// other walks a table of lines that must be refused. Parsed serves the accepted ones; on a refusal
// it records a failure with the parser's message and returns default arguments, so the test runs
// on without touching an empty optional.
PollArguments Parsed(const std::vector<std::string>& words) {
  const ParsedPollArguments parsed = ParsePollArguments(words);
  EXPECT_TRUE(parsed.arguments) << parsed.error;
  return parsed.arguments.value_or(PollArguments{});
}

TEST(PollArguments, ReadsEachActionWithItsTopicAndOptions) {
  const PollArguments close = Parsed({"-p", "/bbs/poll", "close", "7", "--at", "2027-01-05 18:00"});
  EXPECT_EQ(close.action, PollAction::Close);
  EXPECT_EQ(close.topic, 7);
  EXPECT_EQ(close.closeAt, "2027-01-05 18:00");
  EXPECT_EQ(close.directory, "/bbs/poll");

  // Values are joined to their options here, by = for the long ones and directly for -o; the close
  // line above gives them as separate words.
  const PollArguments exported = Parsed({"export", "--format=html", "-oout.html", "--path=/d"});
  EXPECT_EQ(exported.action, PollAction::Export);
  EXPECT_EQ(exported.format, ExportFormat::Html);
  EXPECT_EQ(exported.output, "out.html");
  EXPECT_EQ(exported.directory, "/d");

  const PollArguments check = Parsed({"check", "--repair", "-p/d", "--lock-wait", "2"});
  EXPECT_TRUE(check.repair);
  EXPECT_EQ(check.directory, "/d");
  EXPECT_EQ(check.lockWait, std::chrono::seconds(2));

  EXPECT_TRUE(Parsed({"list"}).directory.empty());
  // 32767 is the highest topic number accepted; the refusals below try 0 and 32768, one step
  // outside either end.
  EXPECT_EQ(Parsed({"hide", "32767"}).topic, 32767);
  // The -- ends the options, and the word after it is still read as the topic.
  EXPECT_EQ(Parsed({"unhide", "--", "3"}).action, PollAction::Unhide);
  EXPECT_EQ(Parsed({}).action, PollAction::Help);
  // --help wins even over a show command that is complete.
  EXPECT_EQ(Parsed({"show", "1", "--help"}).action, PollAction::Help);
}

TEST(PollArguments, RefusesMalformedLinesWithAReason) {
  const struct {
    std::vector<std::string> words;
    const char* reason;
  } cases[] = {
      {{"frob"}, "unknown command \"frob\""},
      {{"show"}, "show needs a topic number"},
      {{"show", "x"}, "\"x\" is not a topic number"},
      {{"hide", "0"}, "\"0\" is not a topic number"},
      {{"hide", "-3"}, "unknown option -3"},
      {{"hide", "32768"}, "\"32768\" is not a topic number"},
      {{"hide", "3", "4"}, "unexpected word \"4\""},
      {{"list", "--at", "2027-01-05 18:00"}, "--at goes only with close"},
      {{"list", "--repair"}, "--repair goes only with check"},
      {{"show", "1", "-o", "x"}, "--format and -o go only with export"},
      {{"export"}, "export needs --format csv, json or html"},
      {{"export", "--format", "xml"}, "unknown export format \"xml\""},
      {{"list", "-p"}, "option -p needs a value"},
      {{"list", "--colour"}, "unknown option --colour"},
      {{"list", "--lock-wait", "soon"}, "--lock-wait takes a number of seconds"},
  };
  for (const auto& c : cases) {
    // The row with "-3" expects an unknown option and not a bad topic number: the leading dash
    // settles what the word is.
    const ParsedPollArguments parsed = ParsePollArguments(c.words);
    EXPECT_FALSE(parsed.arguments) << ::testing::PrintToString(c.words);
    // Only part of the message has to match, so the words around it can change without touching
    // the table.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
        << ::testing::PrintToString(c.words) << " gave: " << parsed.error;
  }
}

}  // namespace
}  // namespace pollwright
