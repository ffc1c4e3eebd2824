// Splitting screen files into the lines the door sends.
#include "app/shared/text_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pollwright {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string bytes;
  // Expected lines, without their CR LF or LF. A line end closes a line and opens no new one, so
  // "\r\n\r\nx\r\n" gives two empty lines and x, not a fourth empty line.
  Lines lines;
};

TEST(ScreenFileLinesTest, SplitsAsTheDoorSendsThem) {
  const std::string esc = "\x1b";
  // The literal is split between \x1a and "after" because a hex escape takes in every hex digit
  // that follows it, and the a would join it.
  const SplitCase cases[] = {
      {"crlf lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"lf only lines", "one\ntwo\n", {"one", "two"}},
      {"mixed line ends", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
      {"last line without line end", "one\r\ntwo", {"one", "two"}},
      {"single line without line end", "only", {"only"}},
      {"ctrl-z ends the file",
       "one\r\ntwo\r\n\x1a"
       "after\r\n",
       {"one", "two"}},
      {"ctrl-z inside a line cuts it", "one\r\ntw\x1ao\r\n", {"one", "tw"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"lone cr stays in the line", "a\rb\r\n", {"a\rb"}},
      {"ansi and cp437 bytes pass through",
       esc + "[1;34m\xc9\xcd\xbb" + esc + "[0m\r\n",
       {esc + "[1;34m\xc9\xcd\xbb" + esc + "[0m"}},
      {"no bytes", "", {}},
      {"ctrl-z first",
       "\x1a"
       "title\r\n",
       {}},
  };
  for (const SplitCase& c : cases) {
    // No case ends its last line in a CR without an LF, so these results do not depend on Kept.
    const std::vector<std::string_view> lines = TextFileLines(c.bytes, LastLineCr::Kept);
    EXPECT_EQ(Lines(lines.begin(), lines.end()), c.lines) << c.name;
  }
}

}  // namespace
}  // namespace pollwright
