// The exported results page opened in a real browser (headless chromium): the page it builds
// from the file shows the callers' markup as text and leaves hidden topics out, and its
// screenshot at a phone's width shows a bar per choice filled as far as its share. The export
// itself is made by the real binary from real files.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "poll_call.h"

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

// Runs headless chromium on `page` with `what` (--dump-dom, --screenshot=...), a fresh
// profile of its own and nothing fetched from the network; what it printed.
std::string Browse(const std::filesystem::path& page, const std::vector<std::string>& what) {
  const std::filesystem::path profile = page.parent_path() / "browser-profile";
  std::vector<std::string> command = {"/usr/bin/chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.string()};
  if (::geteuid() == 0) command.push_back("--no-sandbox");
  command.insert(command.end(), what.begin(), what.end());
  command.push_back("file://" + page.string());
  const ProgramResult run = RunProgram(command, page.parent_path(), {}, std::chrono::seconds(90));
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  std::filesystem::remove_all(profile);
  return run.output;
}

// The pixels of a PNG file as RGB rows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  bool Is(int x, int y, int r, int g, int b) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
  }
};

Picture ReadPng(const std::filesystem::path& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// The bars of the page from top to bottom, each as the part of its track that is filled:
// a bar is a run of at least 8 rows (a bar is about 14 pixels high; the cards' shadows are a
// few rows of a similar grey) whose pixels are mostly the track's grey or the fill's blue,
// measured on its middle row (the rounded ends only soften its first and last rows).
std::vector<double> FilledParts(const Picture& picture) {
  const auto fill = [&](int x, int y) { return picture.Is(x, y, 0x2f, 0x6f, 0xde); };
  const auto track = [&](int x, int y) { return picture.Is(x, y, 0xe3, 0xe6, 0xea); };
  std::vector<int> barRows;
  for (int y = 0; y < picture.height; ++y) {
    int painted = 0;
    for (int x = 0; x < picture.width; ++x) painted += fill(x, y) || track(x, y) ? 1 : 0;
    if (painted > picture.width / 2) barRows.push_back(y);
  }
  std::vector<double> parts;
  for (std::size_t first = 0; first < barRows.size();) {
    std::size_t last = first;
    while (last + 1 < barRows.size() && barRows[last + 1] == barRows[last] + 1) ++last;
    if (barRows[last] - barRows[first] + 1 < 8) {
      first = last + 1;
      continue;
    }
    const int y = (barRows[first] + barRows[last]) / 2;
    int filled = 0;
    int whole = 0;
    for (int x = 0; x < picture.width; ++x) {
      filled += fill(x, y) ? 1 : 0;
      whole += fill(x, y) || track(x, y) ? 1 : 0;
    }
    parts.push_back(static_cast<double>(filled) / whole);
    first = last + 1;
  }
  return parts;
}

TEST(PollPageBrowser, ThePageShowsBarsAndTheCallersMarkupAsText) {
  DoorDirectory dir("tools-page");
  WritePoll(dir);
  const std::filesystem::path page = dir.Path() / "results.html";
  const ProgramResult exported = RunPollTool(
      {"-p", dir.Path().string(), "export", "--format", "html", "-o", page.string()}, dir.Path());
  ASSERT_EQ(exported.exitStatus, 0) << exported.errors;

  const std::string dom = Browse(page, {"--dump-dom"});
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

TEST(PollPageBrowser, OnAPhonesScreenEachBarIsFilledAsFarAsItsShare) {
  DoorDirectory dir("tools-screenshot");
  WritePoll(dir);
  dir.Write("topic3.dat", "");
  const std::filesystem::path page = dir.Path() / "results.html";
  const ProgramResult exported = RunPollTool(
      {"-p", dir.Path().string(), "export", "--format", "html", "-o", page.string()}, dir.Path());
  ASSERT_EQ(exported.exitStatus, 0) << exported.errors;
  const std::filesystem::path shot = dir.Path() / "phone.png";
  Browse(page, {"--hide-scrollbars", "--force-device-scale-factor=1", "--window-size=412,900",
                "--screenshot=" + shot.string()});
  const Picture picture = ReadPng(shot);
  ASSERT_EQ(picture.width, 412);
  // Topic 1: 2 of 3 votes and 1 of 3; the hidden topic 2 has no bar.
  const std::vector<double> parts = FilledParts(picture);
  ASSERT_EQ(parts.size(), 2u) << ::testing::PrintToString(parts);
  EXPECT_NEAR(parts[0], 0.67, 0.02);
  EXPECT_NEAR(parts[1], 0.33, 0.02);
}

TEST(PollPageBrowser, TheCsvAndJsonOfTheSamePollCarryTheTextAsUtf8) {
  DoorDirectory dir("tools-data");
  WritePoll(dir);
  const ProgramResult csv =
      RunPollTool({"-p", dir.Path().string(), "export", "--format", "csv"}, dir.Path());
  ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
  EXPECT_NE(csv.output.find("1,\"Caf\u00e9 <b>\"\"quoted\"\", & more</b>\",Zo\u00eb,open,,3,1,"
                            "\"Yes, <i>sure</i>\",2,67\r\n"),
            std::string::npos)
      << csv.output;
  EXPECT_EQ(csv.output.find("Buy"), std::string::npos);
  const ProgramResult json =
      RunPollTool({"-p", dir.Path().string(), "export", "--format", "json"}, dir.Path());
  ASSERT_EQ(json.exitStatus, 0) << json.errors;
  EXPECT_NE(json.output.find("\"topic\": \"Caf\u00e9 <b>\\\"quoted\\\", & more</b>\""),
            std::string::npos)
      << json.output;
  EXPECT_NE(json.output.find("{\"number\": 2, \"text\": \"No\", \"votes\": 1, \"share\": 33}"),
            std::string::npos);
}

}  // namespace
}  // namespace pollwright::testing
