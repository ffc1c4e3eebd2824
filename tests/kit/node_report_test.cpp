// What the session tells the console about the call, for the sysop's list of nodes: the
// caller, the minutes the status line shows, the screen the application named and the time
// since the caller's last key.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

TEST(NodeReport, FollowsTheMinutesTheScreenAndTheCallersIdleTime) {
  KitSession s;
  ASSERT_EQ(s.Start(), std::nullopt);
  s.door.DoorShowing("Voting");
  s.AdvanceSeconds(10);
  EXPECT_TRUE(s.door.DoorInkey().empty());  // a look at the keys draws the console
  const NodeReportCopy& report = s.fakes.display.lastReport;
  EXPECT_EQ(report.caller, "Jane Doe");
  EXPECT_EQ(report.screen, "Voting");
  EXPECT_EQ(report.minutesLeft, 30);
  EXPECT_EQ(report.idleSeconds, 10);

  s.AdvanceSeconds(5 * 60);
  s.fakes.keyboard.Type("x");
  EXPECT_EQ(s.door.DoorInkey(), "x");
  s.AdvanceSeconds(2);
  EXPECT_TRUE(s.door.DoorInkey().empty());
  EXPECT_EQ(report.minutesLeft, 25);
  EXPECT_EQ(report.idleSeconds, 2) << "a key starts the idle time again";
}

}  // namespace
}  // namespace pollwright::testing
