// Random byte streams through the local screen: after every byte the cursor and the saved
// position are inside the window, the status rows are untouched and the collected sequence
// state stays bounded; and writing a text at once gives the same screen as byte by byte.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "screen/screen_fixture.h"

namespace pollwright::testing {
namespace {

using namespace std::string_literals;

// The invariants do not depend on the repeat bound; a small one keeps the run short and cuts
// repeats off more often.
constexpr std::size_t kRepeatBudget = std::size_t{1} << 14;

// Mostly the bytes the rules care about, so sequences of every kind open, run and break,
// with runs of plain text between them.
std::string RandomStream(std::uint32_t seed, std::size_t length) {
  static const std::string kInteresting =
      "\x1b\x1b\x1b[[[;;0123456789HfABCDsuJKmnMF\x0e\x16\x16\x16\x19\x19\x19\x01\x02\x03\x04"
      "\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x00x"s;
  std::mt19937 random(seed);
  std::string bytes;
  bytes.reserve(length);
  while (bytes.size() < length) {
    if (random() % 64 == 0) {
      bytes.append(random() % 120, static_cast<char>('a' + random() % 26));  // plain text
      continue;
    }
    const bool interesting = random() % 4 != 0;
    bytes.push_back(interesting ? kInteresting[random() % kInteresting.size()]
                                : static_cast<char>(random() % 256));
  }
  return bytes;
}

void ExpectInvariants(const LocalScreen& local, const TextScreen& screen, std::size_t at) {
  const LocalScreenState& s = local.State();
  ASSERT_TRUE(InvariantsHold(local, screen))
      << "after byte " << at << ": cursor (" << s.CursorRow << "," << s.CursorColumn
      << "), saved position (" << s.SavedRow << "," << s.SavedColumn << "), "
      << s.AvatarArgs.size() << " argument bytes, " << s.RepeatText.size()
      << " pattern bytes, " << s.MusicText.size() << " music bytes\n"
      << ShownScreen(screen);
}

TEST(RandomBytes, KeepTheCursorInTheWindowAndTheStatusRowsUntouched) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TextScreen screen;
    WriteStatusRows(screen);
    LocalScreen local(screen, LocalScreen::kLastTextRow, kRepeatBudget);
    const std::string bytes = RandomStream(seed, 50000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      local.PutChar(static_cast<std::uint8_t>(bytes[i]));
      ExpectInvariants(local, screen, i);
    }
  }
}

TEST(RandomBytes, WholeTextAndByteByByteAgree) {
  for (std::uint32_t seed = 100; seed < 110; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string bytes = RandomStream(seed, 20000);
    TextScreen whole;
    LocalScreen wholeLocal(whole, LocalScreen::kLastTextRow, kRepeatBudget);
    TextScreen single;
    LocalScreen singleLocal(single, LocalScreen::kLastTextRow, kRepeatBudget);
    std::mt19937 random(seed);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::min<std::size_t>(1 + random() % 300, bytes.size() - at);
      wholeLocal.PutText(std::string_view(bytes).substr(at, piece));
      at += piece;
    }
    FeedByteByByte(singleLocal, bytes);
    ASSERT_EQ(ScreenDifference(single, whole), "");
    EXPECT_EQ(wholeLocal.CursorRow(), singleLocal.CursorRow());
    EXPECT_EQ(wholeLocal.CursorColumn(), singleLocal.CursorColumn());
    EXPECT_EQ(wholeLocal.CurrentAttribute(), singleLocal.CurrentAttribute());
  }
}

}  // namespace
}  // namespace pollwright::testing
