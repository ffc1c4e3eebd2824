// The console socket's frames: screens sent as differences rebuild the door's screen exactly,
// and nothing malformed from a peer gets through.
#include "doorkit/platform/console_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace pollwright {
namespace {

// Only what a viewer could see is compared: the cells, counted from 1, and the visible cursor.
// Generation() takes no part, so screens built by different writes can still match.
bool SameScreen(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!(a.At(row, column) == b.At(row, column))) return false;
    }
  }
  return a.VisibleRow() == b.VisibleRow() && a.VisibleColumn() == b.VisibleColumn();
}

TEST(ConsoleProtocol, ScreenDifferencesRebuildTheScreenTheDoorHas) {
  TextScreen before;
  before.WriteCells(1, 1, "first row", 0x1F);
  before.WriteCells(25, 2, "Jane Doe", 0x1B);
  TextScreen now = before;
  now.WriteCells(1, 7, "ROW", 0x4E);          // the middle of a row
  now.WriteCells(12, 80, "\xFE", 0x8F);       // the last column, blinking
  now.WriteCells(25, 72, " 44 min. ", 0x1B);  // the minutes field
  now.SetVisibleCursor(12, 80);

  // The full frame (no previous screen given) has to be applied first: the change encoded below is
  // relative to `before` and would leave a blank watcher without the unchanged cells.
  TextScreen watcher;
  ASSERT_TRUE(ApplyScreen(EncodeScreen(before, nullptr), watcher));
  EXPECT_TRUE(SameScreen(watcher, before));
  // A frame is 2 cursor bytes, then 3 header bytes and 2 bytes per cell for each run. Runs of just
  // the 3, 1 and 9 changed cells come to 2 + 9 + 5 + 21 = 37 bytes, under the limit of 83; one
  // whole row would take 163.
  const std::string change = EncodeScreen(now, &before);
  ASSERT_TRUE(ApplyScreen(change, watcher));
  EXPECT_TRUE(SameScreen(watcher, now));
  // Only the changed stretches travel: three short runs, not three whole rows.
  EXPECT_LT(change.size(), 2u + 3 * (3 + 2 * 12));
  // Nothing changed: the cursor alone.
  EXPECT_EQ(EncodeScreen(now, &now).size(), 2u);
}

TEST(ConsoleProtocol, AScreenFrameOutsideTheGridOrCutShortChangesNothing) {
  // A payload is cursor row and column, then runs of row, column, count and that many character
  // and attribute pairs. "Run past column 80" starts at 0x50 = 80 with 2 cells, so its second
  // would land on 81. The literals are split because a hex escape swallows following hex digits:
  // "\x01A" would be one byte.
  const struct {
    const char* what;
    std::string payload;
  } cases[] = {
      {"no cursor", std::string("\x01", 1)},
      {"cursor row 0", std::string("\x00\x01", 2)},
      {"cursor column 81", std::string("\x01\x51", 2)},
      {"run on row 26", std::string("\x01\x01\x1A\x01\x01"
                                    "A\x07",
                                    7)},
      {"run of no cells", std::string("\x01\x01\x01\x01\x00", 5)},
      {"run past column 80", std::string("\x01\x01\x01\x50\x02"
                                         "A\x07"
                                         "B\x07",
                                         9)},
      {"run cut short", std::string("\x01\x01\x01\x01\x02"
                                    "A\x07"
                                    "B",
                                    8)},
      {"run header cut short", std::string("\x01\x01\x01\x01", 4)},
  };
  for (const auto& c : cases) {
    TextScreen screen;
    // "run cut short" aims its one complete pair at this 'k', so a decoder that wrote cells while
    // still parsing would fail the generation check.
    screen.WriteCells(1, 1, "kept", 7);
    const std::uint64_t generation = screen.Generation();
    EXPECT_FALSE(ApplyScreen(c.payload, screen)) << c.what;
    EXPECT_EQ(screen.Generation(), generation) << c.what;
  }
}

TEST(ConsoleProtocol, OnlyKeysAKeyboardCanGiveAreTaken) {
  // The first byte is the Alt flag, 0 or 1. The rest is one character, or NUL and a nonzero scan
  // code; Alt goes only with the second form. Lengths are given explicitly because a NUL would
  // otherwise end the string.
  const struct {
    std::string payload;
    bool taken;
  } cases[] = {
      {std::string("\x00"
                   "a",
                   2),
       true},
      {std::string("\x00\x00\x3B", 3), true},  // F1
      {std::string("\x01\x00\x2E", 3), true},  // Alt-C
      {std::string("\x01"
                   "a",
                   2),
       false},                                  // Alt on a character
      {std::string("\x00\x00\x00", 3), false},  // NUL and no scan code
      {std::string("\x00"
                   "x;",
                   3),
       false},                                  // two characters
      {std::string("\x02\x00\x2E", 3), false},  // an Alt state that is no flag
      {std::string("\x00", 1), false},
      {std::string("\x00"
                   "abc",
                   4),
       false},
  };
  for (const auto& c : cases) {
    const std::optional<KeyMessage> key = DecodeKey(c.payload);
    EXPECT_EQ(key.has_value(), c.taken) << testing::PrintToString(c.payload);
    // Encoding an accepted key must give back the same bytes, so no key has two accepted
    // spellings.
    if (key) {
      EXPECT_EQ(EncodeKey(*key), c.payload);
    }
  }
}

TEST(ConsoleProtocol, FramesArriveWholeHoweverTheBytesAreCut) {
  const std::string bytes = EncodeFrame(FrameType::kHello, EncodeHello(ClientRole::kWatch)) +
                            EncodeFrame(FrameType::kKey, EncodeKey({"x", false})) +
                            EncodeFrame(FrameType::kShellDone, {});
  FrameReader reader;
  std::string error;
  std::vector<FrameType> seen;
  for (const char byte : bytes) {
    // With one byte per feed, most calls to Next see an unfinished frame and must give nothing
    // without setting an error. The view points at the loop's own copy of the byte, so the reader
    // has to keep the byte, not the view.
    reader.Feed(std::string_view(&byte, 1));
    while (std::optional<Frame> frame = reader.Next(error)) seen.push_back(frame->type);
  }
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(seen,
            (std::vector<FrameType>{FrameType::kHello, FrameType::kKey, FrameType::kShellDone}));
}

TEST(ConsoleProtocol, AnUnknownTypeOrAnOverlongFrameIsAnErrorThatStays) {
  // Both inputs are a bare header: a type byte and a two-byte length. The second announces 65535
  // bytes that never come, so the error must be raised from the header and not after waiting for
  // the payload.
  for (const std::string& bytes :
       {std::string("\x63\x00\x00", 3), std::string("\x05\xFF\xFF", 3)}) {
    FrameReader reader;
    std::string error;
    reader.Feed(bytes);
    EXPECT_FALSE(reader.Next(error).has_value());
    EXPECT_FALSE(error.empty());
    reader.Feed(EncodeFrame(FrameType::kShellDone, {}));
    EXPECT_FALSE(reader.Next(error).has_value()) << "nothing after an error";
  }
}

TEST(ConsoleProtocol, GreetingsAndReportsCarryTheirFieldsAndRefuseOtherVersions) {
  EXPECT_EQ(DecodeHello(EncodeHello(ClientRole::kQuery)), ClientRole::kQuery);
  std::string otherVersion = EncodeHello(ClientRole::kWatch);
  // Index 3 holds the version, after the three-byte mark and before the role. The other bytes stay
  // valid, so only the version can cause the refusal.
  otherVersion[3] = static_cast<char>(kConsoleProtocolVersion + 1);
  EXPECT_FALSE(DecodeHello(otherVersion).has_value());
  EXPECT_FALSE(DecodeHello("XYZ\x01\x01").has_value());
  EXPECT_EQ(DecodeWelcome(EncodeWelcome("7")), "7");

  const NodeReport report{"Jane Doe", "Voting", 44, 75};
  const std::optional<NodeReportCopy> back = DecodeReport(EncodeReport(report));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->View(), report);
  const std::string encoded = EncodeReport(report);
  // A report must use up its payload exactly: one byte too few or too many is refused.
  EXPECT_FALSE(DecodeReport(encoded.substr(0, encoded.size() - 1)).has_value());
  EXPECT_FALSE(DecodeReport(encoded + "x").has_value());
}

}  // namespace
}  // namespace pollwright
