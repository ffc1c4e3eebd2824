// What the sysop's tools print of a door's texts: nothing in a caller's name can act on the
// sysop's terminal.
#include "doorkit/platform/running_nodes.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(PrintableText, ControlCodesBecomeQuestionMarksAndThePcGlyphsUtf8) {
  EXPECT_EQ(PrintableText("Jane Doe"), "Jane Doe");
  EXPECT_EQ(PrintableText("\x1b[2J\x07"
                          "x\x7f"),
            "?[2J?x?");
  EXPECT_EQ(PrintableText("\xB0\x82"), "\xE2\x96\x91\xC3\xA9");  // a shade block, e-acute
}

}  // namespace
}  // namespace pollwright
