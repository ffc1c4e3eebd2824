// AVATAR pattern repeats: a nest of repeats gives the same screen as its expansion written
// out in full, and nests whose expansion is huge or endless finish with the screen their
// first part leaves.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "screen/screen_fixture.h"

namespace pollwright::testing {
namespace {

const std::string kV = "\x16";
const std::string kY = "\x19";

std::string B(int value) { return std::string(1, static_cast<char>(value)); }

std::string Repeat(const std::string& pattern, int count) {
  return kV + kY + B(static_cast<int>(pattern.size())) + pattern + B(count);
}

// The pattern rewritten in full: each complete ^V ^Y group becomes its text repeated, and the
// scan resumes at the start of that replacement. Nothing when it grows beyond `limit`.
std::optional<std::string> Expanded(std::string pattern, std::size_t limit) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern.size() > limit) return std::nullopt;
    if (pattern[i] != '\x16' || i + 2 >= pattern.size() || pattern[i + 1] != '\x19') {
      ++i;
      continue;
    }
    const std::size_t length = static_cast<unsigned char>(pattern[i + 2]);
    if (i + 3 + length >= pattern.size()) {
      ++i;
      continue;
    }
    const int count = static_cast<unsigned char>(pattern[i + 3 + length]);
    std::string replacement;
    for (int n = 0; n < count; ++n) replacement += pattern.substr(i + 3, length);
    pattern.replace(i, 4 + length, replacement);
  }
  return pattern;
}

struct Outcome {
  TextScreen screen;
  int row = 0;
  int column = 0;
  int attribute = 0;
  bool cutOff = false;
};

// Sends a repeat of `pattern` and then `after`, either as the repeat or with the pattern
// already expanded and written out `count` times.
Outcome Send(const std::string& pattern, int count, const std::string& after, bool expandFirst) {
  Outcome out;
  WriteStatusRows(out.screen);
  // A small bound keeps the rounds that exceed it cheap; within it nothing changes.
  LocalScreen local(out.screen, LocalScreen::kLastTextRow, std::size_t{1} << 16);
  if (expandFirst) {
    const std::string expanded = *Expanded(pattern, 1u << 20);
    for (int n = 0; n < count; ++n) FeedByteByByte(local, expanded);
  } else {
    FeedByteByByte(local, Repeat(pattern, count));
    out.cutOff = local.RepeatCutOff();
  }
  FeedByteByByte(local, after);
  out.row = local.CursorRow();
  out.column = local.CursorColumn();
  out.attribute = local.CurrentAttribute();
  return out;
}

// Compares the two unless the repeat was cut off by its bound; says whether it compared.
bool ExpectSameAsExpansion(const std::string& pattern, int count, const std::string& after) {
  const Outcome repeated = Send(pattern, count, after, false);
  if (repeated.cutOff) return false;
  const Outcome written = Send(pattern, count, after, true);
  EXPECT_EQ(ScreenDifference(written.screen, repeated.screen), "");
  EXPECT_EQ(repeated.row, written.row);
  EXPECT_EQ(repeated.column, written.column);
  EXPECT_EQ(repeated.attribute, written.attribute);
  return true;
}

TEST(AvatarRepeat, NestsGiveTheScreenOfTheirFullExpansion) {
  const std::string esc = "\x1b";
  struct Nest {
    const char* what;
    std::string pattern;
    int count;
    std::string after = "after";
  };
  const std::vector<Nest> nests = {
      {"two levels", "<" + Repeat("ab" + Repeat("c", 3), 4) + ">", 5},
      {"three levels with colours",
       Repeat(esc + "[3" + Repeat("1", 1) + "m" + Repeat("x" + Repeat("y", 2), 3), 2) + "\r\n", 9},
      {"an empty nested repeat", "a" + Repeat("", 9) + "b", 3},
      {"a nested repeat of 0", "a" + Repeat("zz", 0) + "b", 3},
      {"a replacement that completes a group with the bytes after it",
       kV + kY + B(1) + kV + B(2) + kY + B(1) + "z" + B(3), 2},
      {"a nested repeat cut short by the end of the pattern", "x" + kV + kY + B(2) + "a", 1,
       "b" + B(3) + "after"},
      {"a lone ^V before the nest", kV + Repeat("q", 4), 2},
      {"cursor commands inside", Repeat(kV + B(8) + B(5) + B(5) + "#" + kV + B(3), 2) + "\n", 4},
      {"insert mode inside", "abc\r" + kV + B(9) + Repeat("I", 3), 2},
  };
  for (const Nest& nest : nests) {
    SCOPED_TRACE(nest.what);
    EXPECT_TRUE(ExpectSameAsExpansion(nest.pattern, nest.count, nest.after));
  }
}

// Random patterns over the bytes that matter to repeats and sequences.
TEST(AvatarRepeat, RandomNestsGiveTheScreenOfTheirFullExpansion) {
  const std::string alphabet = "ab\r\n\x1b[;5H\x16\x19\x16\x19\x01\x02\x03\x08\x09\x0e";
  std::mt19937 random(20240611);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string pattern;
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) pattern.push_back(alphabet[random() % alphabet.size()]);
    const int count = static_cast<int>(random() % 4);
    if (!Expanded(pattern, 4096)) continue;
    std::string after;
    for (int i = 0; i < 8; ++i) after.push_back(alphabet[random() % alphabet.size()]);
    SCOPED_TRACE("round " + std::to_string(round));
    if (ExpectSameAsExpansion(pattern, count, after)) ++compared;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(compared, 2000);
}

std::string DeepNest(const std::string& inner, int levels) {
  std::string pattern = inner;
  for (int level = 0; level < levels; ++level) pattern = Repeat(pattern, 255);
  return pattern;
}

TEST(AvatarRepeat, DeepNestFinishesWithTheScreenItsFirstPartLeaves) {
  TextScreen screen;
  WriteStatusRows(screen);
  LocalScreen local(screen);
  FeedByteByByte(local, DeepNest("x", 5));  // 255 to the fifth x
  EXPECT_TRUE(local.RepeatCutOff());
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, 'x'));
  EXPECT_EQ(local.CursorRow(), 23);
  EXPECT_EQ(ShownRow(screen, 23), std::string(local.CursorColumn() - 1, 'x'));
  EXPECT_TRUE(StatusRowsIntact(screen));

  // A nest that homes the cursor each time shows the same whatever its length.
  FeedByteByByte(local, "\x0c" + DeepNest("\x1b[0m\x1b[Habc", 4));
  EXPECT_TRUE(local.RepeatCutOff());
  FeedByteByByte(local, "\x1b[5;1HZ");
  TextScreen expected;
  WriteStatusRows(expected);
  expected.WriteCells(1, 1, "abc", 7);
  expected.WriteCells(5, 1, "Z", 7);
  EXPECT_EQ(ShownScreen(screen), ShownScreen(expected));
}

TEST(AvatarRepeat, CutOffShowsExactlyTheFirstBytesOfTheExpansion) {
  TextScreen screen;
  LocalScreen local(screen, LocalScreen::kLastTextRow, 1000);
  FeedByteByByte(local, Repeat("ab", 255));  // 510 bytes: within the bound
  EXPECT_FALSE(local.RepeatCutOff());
  EXPECT_EQ(local.CursorRow(), 7);
  EXPECT_EQ(local.CursorColumn(), 31);

  FeedByteByByte(local, "\x0c" + Repeat("abcd", 255));  // 1020 bytes: cut after 1000
  EXPECT_TRUE(local.RepeatCutOff());
  EXPECT_EQ(local.CursorRow(), 13);
  EXPECT_EQ(local.CursorColumn(), 41);
  EXPECT_EQ(screen.At(13, 40).character, 'd');
  EXPECT_EQ(screen.At(13, 41).character, ' ');
}

// ^V ^Y 3 ^V ^Y 3 ^V rewrites into 22 copies of ^V ^Y 3, each of which starts the same again:
// the rewriting never ends.
TEST(AvatarRepeat, SelfReproducingPatternEnds) {
  TextScreen screen;
  WriteStatusRows(screen);
  LocalScreen local(screen);
  const std::string quine = kV + kY + B(3) + kV + kY + B(3) + kV + kY + B(3) + kV;
  FeedByteByByte(local, Repeat(quine, 255));
  EXPECT_TRUE(local.RepeatCutOff());
  FeedByteByByte(local, "ok");
  EXPECT_EQ(ShownRow(screen, 1), "ok");
  EXPECT_TRUE(StatusRowsIntact(screen));
}

}  // namespace
}  // namespace pollwright::testing
