// Starting the local screen: what LocalScreenInit resets and what it leaves, and the number
// of lines an AVATAR scroll of 0 lines stands for.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen_fixture.h"

namespace pollwright::testing {
namespace {

TEST(LocalScreenSetup, StartsAtTheWindowTopLeftInAttribute7) {
  TextScreen screen;
  LocalScreen local(screen);
  const LocalScreenState& s = local.State();
  EXPECT_EQ((std::array{s.WinLeft, s.WinTop, s.WinRight, s.WinBottom}), (std::array{1, 1, 80, 23}));
  EXPECT_EQ(local.CursorRow(), 1);
  EXPECT_EQ(local.CursorColumn(), 1);
  EXPECT_EQ(local.CurrentAttribute(), 7);
  EXPECT_FALSE(local.InsertMode());
}

TEST(LocalScreenSetup, InitResetsTheEmulatorButNeitherTheScreenNorAvatarState) {
  TextScreen screen;
  LocalScreen local(screen);
  FeedByteByByte(local, "kept\x1b[12;40H\x1b[s\x1b[1;44m\x16\x09\x1b[5");
  local.LocalScreenInit();
  const LocalScreenState& s = local.State();
  EXPECT_EQ(ShownRow(screen, 1), "kept");
  EXPECT_EQ(local.CursorRow(), 1);
  EXPECT_EQ(local.CursorColumn(), 1);
  EXPECT_EQ(s.SavedRow, 1);
  EXPECT_EQ(s.SavedColumn, 1);
  EXPECT_EQ(local.CurrentAttribute(), 7);
  EXPECT_EQ(s.SeqState, SeqState::Text);
  EXPECT_TRUE(local.InsertMode());
  FeedByteByByte(local, "H");  // the open sequence is gone, insert mode is not
  EXPECT_EQ(ShownRow(screen, 1), "Hkept");
}

TEST(LocalScreenSetup, AvatarScrollOfZeroLinesUsesTheLastTextRow) {
  const std::string scrollAll = "\x16\x0a" + std::string(1, '\0') + "\x01\x01\x17\x50";
  TextScreen screen;
  LocalScreen local(screen);
  local.SetLastTextRow(1);
  FeedByteByByte(local, "one\r\ntwo\r\nthree" + scrollAll);
  EXPECT_EQ(ShownRow(screen, 1), "two");
  EXPECT_EQ(ShownRow(screen, 2), "three");

  TextScreen other;
  LocalScreen standard(other);
  FeedByteByByte(standard, "one\r\ntwo\r\nthree" + scrollAll);
  EXPECT_EQ(ShownScreen(other), "");
}

}  // namespace
}  // namespace pollwright::testing
