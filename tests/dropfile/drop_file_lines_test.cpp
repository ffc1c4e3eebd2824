// Splitting drop-file text into lines: CR LF and LF-only ends, a last line without an end,
// and Ctrl-Z ending the text.
#include "app/shared/text_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pollwright {
namespace {

using Lines = std::vector<std::string_view>;

// Each row pins one rule: an LF ends a line and takes one CR before it along, and text after the
// last LF counts as a line only if it isn't empty. So "a\r\nb\x1a..." still yields "b", while a
// Ctrl-Z right after a line end adds no empty line.
TEST(DropFileLineSplitting, LineEnds) {
  const struct {
    const char* name;
    // Literals with \x1a are split in two because a hex escape takes in every hex digit that
    // follows, so a joined "\x1ac" would be a single escape.
    std::string text;
    Lines expected;
  } cases[] = {
      {"CR LF", "COM1:\r\n38400\r\n", {"COM1:", "38400"}},
      {"LF only", "COM1:\n38400\n", {"COM1:", "38400"}},
      {"mixed", "COM1:\r\n38400\nGR\r\n", {"COM1:", "38400", "GR"}},
      {"no end on the last line", "COM1:\r\n38400", {"COM1:", "38400"}},
      {"empty lines kept", "a\r\n\r\n\nb\n", {"a", "", "", "b"}},
      {"empty text", "", {}},
      {"one empty line", "\r\n", {""}},
      {"CR inside a line kept", "a\rb\r\n", {"a\rb"}},
      {"spaces kept", "  Mary  \r\n", {"  Mary  "}},
      {"Ctrl-Z ends the text",
       "a\r\nb\r\n\x1a"
       "c\r\n",
       {"a", "b"}},
      {"Ctrl-Z inside a line",
       "a\r\nb\x1a"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"Ctrl-Z first",
       "\x1a"
       "a\r\n",
       {}},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    EXPECT_EQ(TextFileLines(c.text, LastLineCr::Dropped), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pollwright
