// The title screens, the main menu and the information screen, run against a kit session.
#include <gtest/gtest.h>

#include "app/screens/poll_screens.h"
#include "poll_screen_session.h"

namespace pollwright::testing {
namespace {

const ProgramColours kColours;
const std::string kMenuLineA =
    LineAt(7, 30,
           kColours.AnsiBold + kColours.AnsiBlue + "(" + kColours.AnsiBold + kColours.AnsiCyan +
               "A" + kColours.AnsiBold + kColours.AnsiBlue + ")" + kColours.AnsiBold +
               kColours.AnsiCyan + "dd A Topic");

TEST(MainMenuTest, TitleScreensThenTheMenuUntilTheCallerReturnsToTheBbs) {
  PollScreenSession s;
  s.directory.Write("TITLE.DAT", "FIRST TITLE\nsecond line\x1aNEVER SENT\r\n");
  s.directory.Write("title2.dat", "SECOND TITLE\r\n\x1a");
  s.directory.Write("Main.Dat", "MENU FRAME");
  // Title key, title key, an ignored key, lower-case r.
  s.Type("xyzr");
  EXPECT_FALSE(s.Run([](PollApp& app) { MainMenu(app); }));

  const std::string& sent = s.Sent();
  EXPECT_NE(sent.find("FIRST TITLE\r\nsecond line\r\n" + kColours.AnsiReset), std::string::npos);
  EXPECT_EQ(sent.find("NEVER SENT"), std::string::npos);
  EXPECT_NE(sent.find("SECOND TITLE\r\n" + LineAt(11, 34, kColours.AnsiHiGreen + "Sysop") +
                      LineAt(13, 32, kColours.AnsiHiGreen + "Welcome to the poll!")),
            std::string::npos);
  EXPECT_NE(sent.find("MENU FRAME\r\n" + kMenuLineA), std::string::npos);
  EXPECT_EQ(s.fakes.end.ends, 1);
  EXPECT_TRUE(s.fakes.line.closed);

  // The menu as the caller sees it when the door ends.
  const std::string menu[][2] = {
      {"7", "(A)dd A Topic"},          {"9", "(V)ote On A Topic"},
      {"11", "(S)ee Graph Of Votes"},  {"13", "(I)nfo About This Program"},
      {"15", "(L)ist Current Topics"}, {"17", "(R)eturn To BBS..."}};
  for (const auto& [row, text] : menu) {
    EXPECT_EQ(s.CallerText(std::stoi(row), 30, text.size()), text) << s.CallerView().Dump();
  }
}

TEST(MainMenuTest, OnlyTheResultsScreenBringsTheBackgroundBack) {
  PollScreenSession s;
  s.directory.Write("main.dat", "MENU FRAME\r\n");
  // Titles; I and a key; L on no topics and a key; S on no topics and a key; R.
  s.Type(
      "xx"
      "i."
      "l."
      "s."
      "R");
  EXPECT_FALSE(s.Run([](PollApp& app) { MainMenu(app); }));

  const std::string& sent = s.Sent();
  EXPECT_EQ(Occurrences(sent, "MENU FRAME\r\n"), 2);  // at the start and after S
  EXPECT_EQ(Occurrences(sent, kMenuLineA), 4);        // start, after I, after L, after S
  EXPECT_NE(sent.find(LineAt(7, 17, kColours.AnsiCyan + kColours.AnsiBold + "Pollwright")),
            std::string::npos);
  const std::size_t info = sent.find("- Support for Multiple Nodes!");
  const std::size_t afterInfo = sent.find(kMenuLineA, info);
  ASSERT_NE(afterInfo, std::string::npos);
  // Between the information screen and the menu lines only the work area is blanked.
  const std::string blankedRow = "\x1b[18;5H" + std::string(72, ' ');
  EXPECT_NE(sent.substr(info, afterInfo - info).find(blankedRow), std::string::npos);
  EXPECT_EQ(sent.substr(info, afterInfo - info).find("\x1b[2J"), std::string::npos);
}

TEST(MainMenuTest, MissingOrEmptyScreenFilesLeaveTheSessionRunning) {
  struct Case {
    const char* name;
    const char* titleBytes;  // nullptr: no file
    const char* status;
  };
  const Case cases[] = {
      {"missing", nullptr, "Screen file title.dat is missing"},
      {"empty", "", "Screen file title.dat is empty"},
      {"ctrl-z only",
       "\x1a"
       "hidden\r\n",
       "Screen file title.dat is empty"},
  };
  for (const Case& c : cases) {
    PollScreenSession s;
    if (c.titleBytes != nullptr) s.directory.Write("title.dat", c.titleBytes);
    s.directory.Write("title2.dat", "SECOND TITLE\r\n");
    std::string statusWhileWaiting;
    // The first title key arrives once the door is waiting for it.
    s.fakes.waiter.onWait = [&] {
      if (!statusWhileWaiting.empty()) return;
      statusWhileWaiting = s.StatusRow();
      s.Type("x");
    };
    s.Run([](PollApp& app) { ShowTitleScreens(app); });
    EXPECT_NE(statusWhileWaiting.find(c.status), std::string::npos)
        << c.name << ": " << statusWhileWaiting;
    EXPECT_EQ(s.Sent().find("hidden"), std::string::npos) << c.name;
    EXPECT_NE(s.Sent().find("SECOND TITLE"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace pollwright::testing
