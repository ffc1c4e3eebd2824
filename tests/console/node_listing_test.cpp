// `nodes`' lines: each column at its width, a text too long for its column pushing the rest
// along rather than cut, and the idle time as minutes and seconds, with hours from the first.
#include "doorkit/platform/node_listing.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(NodeListing, EachColumnHasItsWidthAndALongTextPushesTheRestAlong) {
  EXPECT_EQ(NodeLine("NODE", "CALLER", "LEFT", "SCREEN", "IDLE"),
            "NODE       CALLER                        LEFT  SCREEN                   IDLE\n");
  EXPECT_EQ(NodeLine("12", "Jane Doe", "45 min", "Title screens", "0:07"),
            "12         Jane Doe                    45 min  Title screens            0:07\n");
  EXPECT_EQ(NodeLine("node-eleven", "A caller whose name is long", "1234567890 min",
                     "A screen with a long name", "100:00:00"),
            "node-eleven A caller whose name is long 1234567890 min  A screen with a long name "
            "100:00:00\n");
}

TEST(NodeListing, IdleTimeIsMinutesAndSecondsWithHoursFromTheFirst) {
  const struct {
    std::int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},         {7, "0:07"},           {59, "0:59"},      {60, "1:00"},
      {605, "10:05"},      {3599, "59:59"},       {3600, "1:00:00"}, {3661, "1:01:01"},
      {86399, "23:59:59"}, {360000, "100:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(IdleText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace pollwright
