// The exports of a poll with code page 437 text, quotes, commas and markup: CSV quoted as
// RFC 4180 says with CR LF rows, JSON strings escaped as RFC 8259 says, the HTML page with
// every text escaped, a bar per choice as long as its share and nothing outside the page;
// hidden topics appear in none of them.
#include "app/tools/poll_export.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/poll_fixture.h"

namespace pollwright {
namespace {

TEST(PollExport, CsvQuotesOnlyWhatNeedsItAndEndsRowsInCrLf) {
  EXPECT_EQ(
      ExportCsv(testing::SamplePoll()),
      "topic,topic_text,creator,state,closes_at,voters,choice,choice_text,votes,share\r\n"
      "1,\"Caf\u00e9 <b>\"\"quoted\"\", & more</b>\",Zo\u00eb,open,,3,1,\"Yes, sure\",2,67\r\n"
      "1,\"Caf\u00e9 <b>\"\"quoted\"\", & more</b>\",Zo\u00eb,open,,3,2,\"No \"\"way\"\"\",1,33\r\n"
      "3,It's over,Sam Seed,closed,2027-01-05 18:00,0,1,A,0,0\r\n"
      "3,It's over,Sam Seed,closed,2027-01-05 18:00,0,2,B,0,0\r\n");
}

TEST(PollExport, JsonEscapesQuotesAndGivesNullForNoClosingTime) {
  EXPECT_EQ(ExportJson(testing::SamplePoll()),
            "{\n"
            "  \"topics\": [\n"
            "    {\n"
            "      \"number\": 1,\n"
            "      \"topic\": \"Caf\u00e9 <b>\\\"quoted\\\", & more</b>\",\n"
            "      \"creator\": \"Zo\u00eb\",\n"
            "      \"state\": \"open\",\n"
            "      \"closes_at\": null,\n"
            "      \"voters\": 3,\n"
            "      \"choices\": [\n"
            "        {\"number\": 1, \"text\": \"Yes, sure\", \"votes\": 2, \"share\": 67},\n"
            "        {\"number\": 2, \"text\": \"No \\\"way\\\"\", \"votes\": 1, \"share\": 33}\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"number\": 3,\n"
            "      \"topic\": \"It's over\",\n"
            "      \"creator\": \"Sam Seed\",\n"
            "      \"state\": \"closed\",\n"
            "      \"closes_at\": \"2027-01-05 18:00\",\n"
            "      \"voters\": 0,\n"
            "      \"choices\": [\n"
            "        {\"number\": 1, \"text\": \"A\", \"votes\": 0, \"share\": 0},\n"
            "        {\"number\": 2, \"text\": \"B\", \"votes\": 0, \"share\": 0}\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(PollExport, ControlBytesAndBackslashesNeverBreakTheFormats) {
  PollSnapshot poll;
  poll.topics.push_back(testing::Summary(1, "A\\B", "Line\x1b[2J\x0d\x0a", {"x"}, {1}, 1));
  const std::string json = ExportJson(poll);
  // Bytes below 32 are the PC's pictures, so no control character reaches either format.
  EXPECT_NE(json.find("\"Line\u2190[2J\u266a\u25d9\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"A\\\\B\""), std::string::npos) << json;
  const std::string csv = ExportCsv(poll);
  EXPECT_EQ(csv.find('\x1b'), std::string::npos);
  EXPECT_EQ(csv.find("\r\n"), csv.find("share") + 5);  // the header's end is the first line end
}

TEST(PollExport, HtmlEscapesEveryTextAndDrawsABarPerChoice) {
  const std::string html = ExportHtml(testing::SamplePoll());
  EXPECT_NE(html.find("Caf\u00e9 &lt;b&gt;&quot;quoted&quot;, &amp; more&lt;/b&gt;"),
            std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("No &quot;way&quot;"), std::string::npos);
  EXPECT_NE(html.find("It&#39;s over"), std::string::npos);
  EXPECT_NE(html.find("2 votes &middot; 67%</span></div><div class=\"bar\"><div class=\"fill\" "
                      "style=\"width:67%\">"),
            std::string::npos);
  EXPECT_NE(html.find("style=\"width:33%\""), std::string::npos);
  EXPECT_NE(html.find("3 voters"), std::string::npos);
  EXPECT_NE(html.find(">Closed<"), std::string::npos);
  EXPECT_EQ(html.find("Buy now"), std::string::npos);
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
}

TEST(PollExport, AnEmptyPollGivesEmptyButWholeExports) {
  const PollSnapshot poll;
  EXPECT_EQ(ExportJson(poll), "{\n  \"topics\": []\n}\n");
  EXPECT_EQ(ExportCsv(poll),
            "topic,topic_text,creator,state,closes_at,voters,choice,choice_text,votes,share\r\n");
  EXPECT_NE(ExportHtml(poll).find("There are no topics yet."), std::string::npos);
}

}  // namespace
}  // namespace pollwright
