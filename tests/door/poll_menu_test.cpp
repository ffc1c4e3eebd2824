// The main menu end to end: its keys in either case, keys it ignores, what is drawn again
// after each screen, the caller without ANSI and screen files that are missing or empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

// What rows 7 to 18, columns 5 to 76, show when only the menu lines are drawn there.
std::string MenuWorkAreaRow(int row) {
  // The six menu lines stand on every second row from 7: index (row - 7) / 2 is 0 for row 7 and 5
  // for row 17. Rows above 18 would index past the array, so callers keep to 7 through 18.
  const char* lines[] = {"(A)dd A Topic",         "(V)ote On A Topic",
                         "(S)ee Graph Of Votes",  "(I)nfo About This Program",
                         "(L)ist Current Topics", "(R)eturn To BBS..."};
  // Index 0 of this text is screen column 5, so a menu line put at index 25 starts in column 30.
  std::string text(72, ' ');
  // As many spaces are taken out as letters put in, which keeps the row 72 wide; even rows stay
  // blank.
  if (row % 2 == 1)
    text.replace(25, std::string(lines[(row - 7) / 2]).size(), lines[(row - 7) / 2]);
  return text;
}

// One call walks through all five screens, so each `back` key must reach the menu before the next
// case starts. The seeded topic matters: with no topics, v, s and l would answer with a notice
// instead of these texts.
TEST(PollMenu, LowerCaseKeysChooseTheirScreens) {
  const struct {
    const char* key;
    const char* shown;
    const char* back;
  } cases[] = {
      {"a", "Add a new topic?", "n"}, {"v", "Which Topic?", "\r"},  {"s", "Which One?", "\r"},
      {"i", "Features:", " "},        {"l", "Press a key...", " "},
  };
  PollVisit visit("poll-menu-keys", NumberedTopics(1));
  ASSERT_TRUE(visit.call.ReachMenu());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(visit.call.Send(c.key, c.shown));
    ASSERT_TRUE(visit.call.Send(c.back, kMenuDrawn));
  }
  // This key ends the door, so there is no screen to await; the exit status is checked instead.
  visit.call.Door().CallerTypes("r");
  EXPECT_TRUE(visit.call.EndsWithStatusZero());
}

TEST(PollMenu, OtherKeysAtTheMenuSendNothing) {
  PollVisit visit("poll-menu-ignored");
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  // The information screen and the menu drawn again, reached with the key alone.
  std::size_t mark = call.BytesSoFar();
  ASSERT_TRUE(call.Send("i", "Features:"));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  // The awaited menu text can arrive before the drawing is complete. Waiting for the closing
  // attribute reset keeps the reference from being cut short.
  ASSERT_TRUE(call.Door().WaitFor([&] { return call.BytesSince(mark).ends_with("\x1b[0m"); }));
  const std::string alone = call.BytesSince(mark);

  // The same after keys without meaning: they add no byte.
  mark = call.BytesSoFar();
  // Six keys without meaning travel ahead of the i in one burst, so an echo or a redraw for one of
  // them would land after the mark and break the comparison.
  ASSERT_TRUE(call.Send("xz9 \r?i", "Features:"));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  // At least as many bytes, not exactly as many: surplus output then ends the wait and fails the
  // comparison below, which prints both texts.
  ASSERT_TRUE(call.Door().WaitFor([&] { return call.BytesSince(mark).size() >= alone.size(); }));
  EXPECT_EQ(call.BytesSince(mark), alone);
  EXPECT_TRUE(call.Leave());
}

TEST(PollMenu, OnlyTheResultsScreenSendsTheMenuBackgroundAgain) {
  PollVisit visit("poll-menu-redraw", NumberedTopics(1));
  // A framed background: edges beside the work area and a marker below it.
  std::string background = "\x1b[H\x1b[1;34mMENU FRAME TOP\r\n";
  // Rows 2 to 19, each 2 + 74 + 2 = 78 columns wide, which puts the right edge at column 77 and
  // the marker on row 20.
  for (int row = 2; row <= 19; ++row) background += "##" + std::string(74, ' ') + "##\r\n";
  background += "MARKER-20\r\n";
  visit.directory.Write("main.dat", background);
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  const std::vector<Shown> frame = {
      {1, 1, "MENU FRAME TOP"}, {10, 1, "##"}, {10, 77, "##"}, {20, 1, "MARKER-20"}};
  ASSERT_TRUE(call.Shows(frame));

  const struct {
    const char* key;
    const char* shown;
    const char* back;
  } cases[] = {
      {"L", "Press a key...", " "},
      {"A", "Add a new topic?", "N"},
      {"I", "Features:", " "},
      {"V", "Which Topic?", "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(call.Send(c.key, c.shown));
    ASSERT_TRUE(call.Send(c.back, kMenuDrawn));
    // The marker is part of the background file alone, so its count tells how often the background
    // was sent: still once after each of these screens.
    EXPECT_EQ(call.TimesSent("MARKER-20"), 1u);
    EXPECT_TRUE(call.Shows(frame));
    // Whole rows are compared, so text left over from the screen just closed fails here too.
    for (int row = 7; row <= 18; ++row) EXPECT_TRUE(call.Shows({{row, 5, MenuWorkAreaRow(row)}}));
  }

  ASSERT_TRUE(call.Send("S", "Which One?"));
  // FindRow gives 0 for text that is not on the screen; rows count from 1.
  EXPECT_EQ(call.Screen().FindRow("MARKER-20"), 0) << "the results use the whole screen";
  ASSERT_TRUE(call.Send("\r", kMenuDrawn));
  EXPECT_EQ(call.TimesSent("MARKER-20"), 2u);
  EXPECT_TRUE(call.Shows(frame));
  EXPECT_EQ(call.Screen().FindRow("Graphical Analysis"), 0) << call.Screen().Dump();
  EXPECT_TRUE(call.Leave());
}

TEST(PollMenu, CallerWithoutAnsiIsTurnedAwayAfterAKey) {
  DoorDirectory directory("poll-no-ansi");
  PreparePollDirectory(directory);
  PollCall call(directory, "JANE DOE", "DOOR.SYS", false);
  ASSERT_TRUE(call.Door().WaitForCaller("Press a key...")) << call.Door().Errors();
  // The notice has no fixed row here; the key prompt is checked relative to it, two rows further
  // down.
  const int row = call.Screen().FindRow("Sorry, ANSI only...");
  ASSERT_NE(row, 0) << call.Screen().Dump();
  EXPECT_EQ(call.Screen().FindRow("Press a key..."), row + 2);
  // Must be checked before the key is typed, since the key ends the door.
  EXPECT_TRUE(call.Door().Running()) << "the door waits for the key";
  call.Door().CallerTypes("k");
  EXPECT_TRUE(call.EndsWithStatusZero());
  EXPECT_EQ(call.TimesSent("TITLE SCREEN"), 0u);
  EXPECT_FALSE(directory.Exists("TOPICS.DAT"));
}

TEST(PollMenu, MissingOrEmptyScreenFileIsNamedAndTheCallGoesOn) {
  // Where the file would be shown: 0 the first title, 1 the second, 2 the menu.
  const struct {
    const char* file;
    bool empty;  // present but empty, else missing
    int stage;
  } cases[] = {{"title.dat", false, 0},
               {"title2.dat", true, 1},
               {"main.dat", false, 2},
               {"main.dat", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.empty ? " empty" : " missing"));
    DoorDirectory directory("poll-screen-file");
    PreparePollDirectory(directory);
    // Removed in both kinds of case; the empty kind then gets a file of zero bytes in its place.
    std::filesystem::remove(directory.Path() / c.file);
    if (c.empty) directory.Write(c.file, "");
    PollCall call(directory, "JANE DOE");
    TerminalView& sysop = call.Door().Sysop();
    // Polls the sysop's view, because the status rows may change later than the caller's screen. A
    // row of 24 or more is required, so a name found higher up, or not found (0), does not count.
    const auto named = [&] {
      return call.Door().WaitFor([&] { return sysop.FindRow(c.file) >= 24; })
                 ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << "status rows name no " << c.file << "\n"
                                                 << sysop.Dump();
    };
    const std::string awaited[] = {"Welcome!", std::string(kMenuDrawn)};
    // The check comes before the key that leaves the stage. Stage 2 is the menu itself and gets no
    // key, so `awaited` needs just two entries.
    for (int stage = 0; stage <= 2; ++stage) {
      if (stage == c.stage) {
        EXPECT_TRUE(named());
      }
      if (stage < 2) {
        ASSERT_TRUE(call.Send(" ", awaited[stage]));
      }
    }
    // Both title files hold this text: losing one leaves a single sending, while a lost menu file
    // leaves both.
    EXPECT_EQ(call.TimesSent("TITLE SCREEN"), c.stage == 2 ? 2u : 1u);
    ASSERT_TRUE(call.Send("I", "Features:"));
    ASSERT_TRUE(call.Send(" ", kMenuDrawn));
    EXPECT_TRUE(call.Leave());
  }
}

}  // namespace
}  // namespace pollwright::testing
