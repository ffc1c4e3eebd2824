// The one place the drop-file and screen-file splitting differ: a CR ending the last line with
// no LF after it, which drop files lose and screen files keep.
#include "app/shared/text_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pollwright {
namespace {

using Lines = std::vector<std::string_view>;

TEST(TextFileLinesTest, LoneCrBeforeTheEnd) {
  const struct {
    const char* name;
    std::string text;
    Lines dropped;
    Lines kept;
  } cases[] = {
      {"cr at the end of the file", "a\r", {"a"}, {"a\r"}},
      {"cr before ctrl-z",
       "a\r\x1a"
       "b\r\n",
       {"a"},
       {"a\r"}},
      {"cr ending the last of several lines", "a\r\nb\r", {"a", "b"}, {"a", "b\r"}},
      {"a lone cr as the whole file", "\r", {""}, {"\r"}},
      {"cr lf at the end", "a\r\n", {"a"}, {"a"}},
      {"cr lf before ctrl-z", "a\r\n\x1a", {"a"}, {"a"}},
      {"cr inside the last line", "a\rb", {"a\rb"}, {"a\rb"}},
      {"cr inside the last line before ctrl-z", "a\rb\x1a", {"a\rb"}, {"a\rb"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFileLines(c.text, LastLineCr::Dropped), c.dropped) << c.name;
    EXPECT_EQ(TextFileLines(c.text, LastLineCr::Kept), c.kept) << c.name;
  }
}

}  // namespace
}  // namespace pollwright
