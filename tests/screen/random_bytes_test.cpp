// Random byte streams through the local screen: after every byte the cursor and the saved
// position are inside the window, the status rows are untouched and the collected sequence
// state stays bounded; and writing a text at once gives the same screen as byte by byte, for
// random bytes and for drawn screens whose sequences come again and again, and so does a
// cursor placing given by its numbers.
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

// Drawn screens: colour and cursor sequences from a small stock, so each comes again and
// again, among glyph runs (low bytes and code page 437 ones too) and line ends. The stock has
// the shapes a quick path could get wrong: reverse video, resets, empty and missing numbers,
// more than ten numbers, numbers past the largest, moves beyond the window.
std::string DrawnStream(std::uint32_t seed, std::size_t length) {
  static const char* const kSequences[] = {"1;31m",
                                           "0;33;44m",
                                           "m",
                                           "0m",
                                           "7m",
                                           "1;7;32m",
                                           ";;34m",
                                           "1;;45m",
                                           "5m",
                                           "38m",
                                           "1;2;3;4;5;6;7;8;9;10;31;44m",
                                           "1;1;1;1;1;1;1;1;1;1;55;5m",
                                           "1999m",
                                           "2000m",
                                           "H",
                                           "5;9H",
                                           "30;90H",
                                           ";7H",
                                           "0;0f",
                                           "12f",
                                           "C",
                                           "3C",
                                           "99C",
                                           "0C",
                                           "2D",
                                           "A",
                                           "4B",
                                           "s",
                                           "u",
                                           "K",
                                           "2J",
                                           "1;2;3;4;5;6;7;8H",
                                           "34m",
                                           "1m",
                                           "07;35H",
                                           "99;99f",
                                           "12;5"};
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < length) {
    const auto pick = random() % 10;
    if (pick < 5) {
      bytes += "\x1b["s + kSequences[random() % std::size(kSequences)];
    } else if (pick < 9) {
      for (auto n = 1 + random() % 12; n > 0; --n) {
        const auto glyph = random() % 16;
        bytes.push_back(static_cast<char>(glyph == 0 ? 1 + random() % 7 : 0xB0 + random() % 48));
      }
    } else {
      bytes += "\r\n";
    }
  }
  return bytes;
}

void ExpectInvariants(const LocalScreen& local, const TextScreen& screen, std::size_t at) {
  const LocalScreenState& s = local.State();
  ASSERT_TRUE(InvariantsHold(local, screen))
      << "after byte " << at << ": cursor (" << s.CursorRow << "," << s.CursorColumn
      << "), saved position (" << s.SavedRow << "," << s.SavedColumn << "), " << s.AvatarArgs.size()
      << " argument bytes, " << s.RepeatText.size() << " pattern bytes, " << s.MusicText.size()
      << " music bytes\n"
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

// Where the next piece of `bytes` from `at` ends: at random, up to 300 bytes on.
using PieceEnd = std::size_t (*)(const std::string& bytes, std::size_t at, std::mt19937& random);

std::size_t RandomPieceEnd(const std::string& bytes, std::size_t at, std::mt19937& random) {
  return std::min<std::size_t>(at + 1 + random() % 300, bytes.size());
}

// Just before the next ESC: each sequence starts a text of its own, as the door sends a
// cursor move, and one with no glyph after it is a text of a few bytes.
std::size_t BeforeNextEscape(const std::string& bytes, std::size_t at, std::mt19937&) {
  return std::min(bytes.find('\x1b', at + 1), bytes.size());
}

// Two interpreters fed the same bytes in different ways, and what differs between them: the
// screen, the cursor, the attribute, where the byte stream stands ("" when they are alike).
struct TwoScreens {
  TextScreen first;
  LocalScreen firstLocal{first, LocalScreen::kLastTextRow, kRepeatBudget};
  TextScreen second;
  LocalScreen secondLocal{second, LocalScreen::kLastTextRow, kRepeatBudget};

  std::string Difference() const {
    const LocalScreenState& a = firstLocal.State();
    const LocalScreenState& b = secondLocal.State();
    std::string differs = ScreenDifference(second, first);
    if (a.CursorRow != b.CursorRow || a.CursorColumn != b.CursorColumn) differs += " cursor";
    if (a.CurrentAttribute != b.CurrentAttribute) differs += " attribute";
    if (a.SeqState != b.SeqState || a.AvatarCount != b.AvatarCount) differs += " sequence state";
    return differs;
  }
};

// The text in pieces, each taken at once by one screen and byte by byte by the other, leaves
// both the same after every piece.
void ExpectWholeAndByteByByteAgree(const std::string& bytes, std::uint32_t seed,
                                   PieceEnd pieceEnd = RandomPieceEnd) {
  TwoScreens screens;
  std::mt19937 random(seed);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view piece =
        std::string_view(bytes).substr(at, pieceEnd(bytes, at, random) - at);
    screens.firstLocal.PutText(piece);
    FeedByteByByte(screens.secondLocal, piece);
    at += piece.size();
    ASSERT_EQ(screens.Difference(), "") << "after byte " << at;
  }
}

TEST(RandomBytes, WholeTextAndByteByByteAgree) {
  for (std::uint32_t seed = 100; seed < 110; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectWholeAndByteByByteAgree(RandomStream(seed, 20000), seed);
  }
}

TEST(RandomBytes, DrawnScreensWholeAndByteByByteAgree) {
  for (std::uint32_t seed = 200; seed < 210; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectWholeAndByteByByteAgree(DrawnStream(seed, 40000), seed);
  }
}

TEST(RandomBytes, DrawnScreensSentASequenceAtATimeAgree) {
  for (std::uint32_t seed = 300; seed < 310; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectWholeAndByteByByteAgree(DrawnStream(seed, 40000), seed, BeforeNextEscape);
  }
}

// A cursor placing taken by its numbers leaves the screen as its bytes do, in whatever state
// the text before it left the interpreter (a sequence open, insertion on), numbers out of the
// quick range too.
void ExpectPlacingByNumbersAgrees(const std::string& bytes, std::uint32_t seed) {
  TwoScreens screens;
  std::mt19937 random(seed);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = RandomPieceEnd(bytes, at, random);
    const std::string_view piece = std::string_view(bytes).substr(at, end - at);
    screens.firstLocal.PutText(piece);
    screens.secondLocal.PutText(piece);
    at = end;
    const int row = static_cast<int>(random() % 110) - 5;
    const int column = static_cast<int>(random() % 110) - 5;
    const std::string move = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    screens.firstLocal.PutCursorPlacing(move, row, column);
    FeedByteByByte(screens.secondLocal, move);
    ASSERT_EQ(screens.Difference(), "") << "after byte " << at << ", " << move.substr(1);
  }
}

TEST(RandomBytes, CursorPlacingByItsNumbersAndByItsBytesAgree) {
  for (std::uint32_t seed = 400; seed < 404; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectPlacingByNumbersAgrees(RandomStream(seed, 20000), seed);
    ExpectPlacingByNumbersAgrees(DrawnStream(seed, 20000), seed);
  }
}

}  // namespace
}  // namespace pollwright::testing
