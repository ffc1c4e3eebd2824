// The exported results page opened in a real browser (headless chromium): the page it builds
// from the file shows the callers' markup as text, a bar per choice as wide as its share, and
// leaves hidden topics out. The export itself is made by the real binary from real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "poll_call.h"
#include "support/program_run.h"

namespace pollwright::testing {
namespace {

// A poll with code page 437 letters (0x82 is é), quotes, commas and markup in its text.
void WritePoll(const DoorDirectory& dir) {
  dir.Write("TOPICS.DAT",
            TopicBytes("Zo\x89", "Caf\x82 <b>\"quoted\", & more</b>", {"Yes, <i>sure</i>", "No"}) +
                TopicBytes("Spam Bot", "Buy <now>", {"Click"}));
  dir.Write("topic1.dat",
            VoteBytes("Ann Able", '1') + VoteBytes("Bob Baker", '2') + VoteBytes("Cy Close", '1'));
  dir.Write("pollstate.txt", "2 hidden\n");
}

std::string DumpDom(const std::filesystem::path& page, const std::filesystem::path& profile) {
  std::vector<std::string> command = {"/usr/bin/chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.string()};
  if (::geteuid() == 0) command.push_back("--no-sandbox");
  command.push_back("--dump-dom");
  command.push_back("file://" + page.string());
  const ProgramRun run = RunProgram(command, page.parent_path(), std::chrono::seconds(90));
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.out;
}

TEST(PollPageBrowser, ThePageShowsBarsAndTheCallersMarkupAsText) {
  DoorDirectory dir("tools-page");
  WritePoll(dir);
  const std::filesystem::path page = dir.Path() / "results.html";
  const ProgramRun exported = RunPollTool(
      {"-p", dir.Path().string(), "export", "--format", "html", "-o", page.string()}, dir.Path());
  ASSERT_EQ(exported.status, 0) << exported.errors;

  const std::string dom = DumpDom(page, dir.Path() / "browser-profile");
  ASSERT_NE(dom.find("</html>"), std::string::npos) << dom;
  // The markup callers typed is text in the page, not elements of it.
  EXPECT_NE(dom.find("Caf\u00e9 &lt;b&gt;\"quoted\", &amp; more&lt;/b&gt;"), std::string::npos)
      << dom;
  EXPECT_NE(dom.find("Yes, &lt;i&gt;sure&lt;/i&gt;"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<b>"), std::string::npos);
  EXPECT_EQ(dom.find("<i>"), std::string::npos);
  EXPECT_NE(dom.find("by Zo\u00eb"), std::string::npos);
  // Two choices, two bars, as wide as 2 of 3 and 1 of 3 votes.
  EXPECT_NE(dom.find("2 votes \u00b7 67%"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<div class=\"fill\" style=\"width:67%\"></div>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<div class=\"fill\" style=\"width:33%\"></div>"), std::string::npos);
  EXPECT_NE(dom.find("3 voters"), std::string::npos);
  EXPECT_NE(dom.find(">Open<"), std::string::npos);
  EXPECT_EQ(dom.find("Buy"), std::string::npos);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
}

TEST(PollPageBrowser, TheCsvAndJsonOfTheSamePollCarryTheTextAsUtf8) {
  DoorDirectory dir("tools-data");
  WritePoll(dir);
  const ProgramRun csv =
      RunPollTool({"-p", dir.Path().string(), "export", "--format", "csv"}, dir.Path());
  ASSERT_EQ(csv.status, 0) << csv.errors;
  EXPECT_NE(csv.out.find("1,\"Caf\u00e9 <b>\"\"quoted\"\", & more</b>\",Zo\u00eb,open,,3,1,"
                         "\"Yes, <i>sure</i>\",2,67\r\n"),
            std::string::npos)
      << csv.out;
  EXPECT_EQ(csv.out.find("Buy"), std::string::npos);
  const ProgramRun json =
      RunPollTool({"-p", dir.Path().string(), "export", "--format", "json"}, dir.Path());
  ASSERT_EQ(json.status, 0) << json.errors;
  EXPECT_NE(json.out.find("\"topic\": \"Caf\u00e9 <b>\\\"quoted\\\", & more</b>\""),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("{\"number\": 2, \"text\": \"No\", \"votes\": 1, \"share\": 33}"),
            std::string::npos);
}

}  // namespace
}  // namespace pollwright::testing
