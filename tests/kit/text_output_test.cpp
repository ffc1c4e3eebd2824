// The tools' text output: integers in decimal out to their limits and characters as
// themselves; on a C stream, its place kept among the C library's own writes there, held back
// until flushed, and its messages out at once behind what standard output held; texts padded
// to the width of their columns.
#include "doorkit/devices/text_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace pollwright {
namespace {

TEST(TextOutput, WritesIntegersInDecimalToTheirLimitsAndTextsAndCharactersAsTheyAre) {
  const struct {
    const char* name;
    void (*write)(TextOutput& out);
    std::string text;
  } cases[] = {
      {"zero", [](TextOutput& out) { out << 0; }, "0"},
      {"the least 64-bit integer",
       [](TextOutput& out) { out << std::numeric_limits<std::int64_t>::min(); },
       "-9223372036854775808"},
      {"the greatest unsigned 64-bit integer",
       [](TextOutput& out) { out << std::numeric_limits<std::uint64_t>::max(); },
       "18446744073709551615"},
      {"the least 32-bit integer",
       [](TextOutput& out) { out << std::numeric_limits<std::int32_t>::min(); }, "-2147483648"},
      {"a short", [](TextOutput& out) { out << static_cast<short>(-1); }, "-1"},
      {"a count", [](TextOutput& out) { out << std::size_t{3} << " problem(s)"; }, "3 problem(s)"},
      {"characters", [](TextOutput& out) { out << 'A' << '\0' << '\n'; }, std::string("A\0\n", 3)},
      {"texts of every kind",
       [](TextOutput& out) {
         out << "one " << std::string("two ") << std::string_view("th\0ree", 6);
       },
       std::string("one two th\0ree", 14)},
  };
  for (const auto& c : cases) {
    StringOutput out;
    c.write(out);
    EXPECT_EQ(out.Text(), c.text) << c.name;
  }
}

// A C stream on a scratch file that holds all it is given in its buffer until flushed, as
// standard output does on a pipe, and what has reached the file so far.
class HeldFile {
 public:
  HeldFile() : file_(std::tmpfile()) {
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IOFBF, 4096);
  }
  ~HeldFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  std::FILE* Stream() const { return file_; }
  std::string Written() const {
    std::string text(4096, '\0');
    const ssize_t n = ::pread(::fileno(file_), text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(FileOutput, KeepsItsPlaceAmongTheCLibrarysWritesAndHoldsBackUntilFlushed) {
  HeldFile file;
  ASSERT_NE(file.Stream(), nullptr);
  FileOutput out(file.Stream());
  std::fputs("one ", file.Stream());
  out << "two " << 3;
  std::fprintf(file.Stream(), " %s", "four");
  out << '.';
  EXPECT_EQ(file.Written(), "") << "held in the stream's buffer, as C's own writes are";
  out.Flush();
  EXPECT_EQ(file.Written(), "one two 3 four.");
}

TEST(FileOutput, AMessageGoesOutAtOnceAfterWhatStandardOutputHeld) {
  HeldFile said;
  HeldFile wrong;
  ASSERT_NE(said.Stream(), nullptr);
  ASSERT_NE(wrong.Stream(), nullptr);
  FileOutput out(said.Stream());
  FileOutput errors(wrong.Stream(), said.Stream());
  out << "Nodes running:\n";
  std::fputs("  1  Jane Doe\n", said.Stream());
  EXPECT_EQ(said.Written(), "");
  errors << "Name the node to watch\n";
  EXPECT_EQ(said.Written(), "Nodes running:\n  1  Jane Doe\n");
  EXPECT_EQ(wrong.Written(), "Name the node to watch\n");
}

TEST(Columns, TextsAreFilledOutToTheWidthAndLongerOnesLeftWhole) {
  const struct {
    const char* text;
    std::size_t width;
    const char* left;   // LeftAligned
    const char* right;  // RightAligned, with spaces
  } cases[] = {
      {"ab", 5, "ab   ", "   ab"},
      {"abcde", 5, "abcde", "abcde"},
      {"abcdef", 5, "abcdef", "abcdef"},
      {"", 3, "   ", "   "},
      {"ab", 0, "ab", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeftAligned(c.text, c.width), c.left) << c.text << " in " << c.width;
    EXPECT_EQ(RightAligned(c.text, c.width), c.right) << c.text << " in " << c.width;
  }
  EXPECT_EQ(RightAligned("7", 2, '0'), "07");
  EXPECT_EQ(RightAligned("59", 2, '0'), "59");
}

}  // namespace
}  // namespace pollwright
