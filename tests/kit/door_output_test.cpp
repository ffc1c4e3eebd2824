// Output to both sides and the cursor, clear and centring sequences of the three emulations.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// Drives a door session over fake parts and compares the exact bytes that reach the caller's line
// and the local screen. Each test sets the caller's fields and the serial driver first, since they
// are settled before Start, then calls one output method and reads the fake line, the sink, the
// screen rows or the clock's read count. That count stands for time checks: the reads of one poll
// are measured first and later differences compared with it. The graphics flag chooses the
// emulation: 0 plain, 1 ANSI, 2 and 3 AVATAR.
KitSession& Started(KitSession& session, const std::string& graphicsFlag) {
  session.caller.GraphicsFlag = graphicsFlag;
  EXPECT_EQ(session.Start(), std::nullopt);
  return session;
}

TEST(DoorPrint, CallerGetsTheWholeTextBeforeTheLocalEchoAndTheTimeIsCheckedOnce) {
  KitSession s;
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  Started(s, "1");
  const long perPoll = s.ReadsPerPoll();
  // A poll that read the clock zero times would let the comparisons below pass with no time check
  // at all.
  ASSERT_GT(perPoll, 0);

  std::string sentAtFirstEcho;
  s.sink.onPut = [&](std::uint8_t) {
    // Keeps what the line held when the first byte was echoed; once filled it is not overwritten.
    // Sending and echoing byte by byte would leave just "H" here.
    if (sentAtFirstEcho.empty()) sentAtFirstEcho = s.fakes.line.sent;
  };
  const long before = s.clock.reads;
  s.door.DoorPrint("Hello\x1b[1mthere");
  EXPECT_EQ(sentAtFirstEcho, "Hello\x1b[1mthere");
  EXPECT_EQ(s.sink.bytes, "Hello\x1b[1mthere");
  EXPECT_EQ(s.sink.cursorShows, 1);
  EXPECT_EQ(s.clock.reads - before, perPoll);

  // A line is one text with the line end: still one echo pass and one time check.
  s.fakes.line.sent.clear();
  s.sink.bytes.clear();
  s.sink.cursorShows = 0;
  const long beforeLine = s.clock.reads;
  s.door.DoorPrintLine("abc");
  EXPECT_EQ(s.fakes.line.sent, "abc\r\n");
  EXPECT_EQ(s.sink.bytes, "abc\r\n");
  EXPECT_EQ(s.sink.cursorShows, 1);
  EXPECT_EQ(s.clock.reads - beforeLine, perPoll);
}

TEST(DoorPrint, EmptyTextShowsTheCursorAndStillChecksTheTime) {
  KitSession s;
  Started(s, "1");
  const long perPoll = s.ReadsPerPoll();
  // Fills the nine cells of the minutes field, columns 72 to 80, so that finding the minutes there
  // afterwards proves this call drew them.
  s.screen.WriteCells(25, 72, "XXXXXXXXX", 7);
  const long before = s.clock.reads;
  s.door.DoorPrint("");
  EXPECT_EQ(s.sink.bytes, "");
  EXPECT_EQ(s.sink.cursorShows, 1);
  EXPECT_EQ(s.clock.reads - before, perPoll);
  EXPECT_EQ(s.RowFrom(25, 72), " 30 min. ");
}

TEST(DoorPrint, NoPollVariantNeverLooksAtTheTime) {
  KitSession s;
  Started(s, "1");
  const long before = s.clock.reads;
  s.door.DoorPrintNoPoll("warn");
  EXPECT_EQ(s.sink.bytes, "warn");
  EXPECT_EQ(s.clock.reads, before);
}

// No ComPort is set here, unlike in the first test, so the line must stay empty.
TEST(DoorPrint, LocalSessionEchoesLocallyOnly) {
  KitSession s;
  Started(s, "1");
  s.door.DoorPrint("local");
  EXPECT_EQ(s.sink.bytes, "local");
  EXPECT_EQ(s.fakes.line.sent, "");
}

TEST(DoorNewLinesAndEraseBack, PrintOneUnitPerCountAndNothingBelowOne) {
  KitSession s;
  Started(s, "1");
  const long perPoll = s.ReadsPerPoll();
  struct Case {
    bool newLines;
    std::int16_t n;
    std::string expected;
  };
  for (const Case& c : {Case{true, 0, ""}, Case{true, -3, ""}, Case{true, 2, "\r\n\r\n"},
                        Case{false, 0, ""}, Case{false, -1, ""}, Case{false, 2, "\b \b\b \b"}}) {
    s.sink.bytes.clear();
    const long before = s.clock.reads;
    if (c.newLines) {
      s.door.DoorNewLines(c.n);
    } else {
      s.door.DoorEraseBack(c.n);
    }
    EXPECT_EQ(s.sink.bytes, c.expected) << c.newLines << " " << c.n;
    // Each unit is a print of its own with its own time check: a count of 2 costs two polls, while
    // 0 and -3 cost none.
    EXPECT_EQ(s.clock.reads - before, perPoll * std::max<int>(c.n, 0)) << c.n;
  }
}

// Rows below become line ends, which put the cursor at column 1; then target column minus current
// column plus one spaces follow, or none if that is below one. From 1,1 to 3,10 that is two line
// ends and 10 - 1 + 1 = 10 spaces. A row above adds nothing.
TEST(DoorGotoXY, PlainTextMovesOnlyDownAndRightFromTheLocalCursor) {
  struct Case {
    int fromRow, fromColumn, row, column;
    std::string expected;
  };
  for (const Case& c : {
           Case{5, 20, 3, 10, ""},
           Case{1, 1, 3, 10, "\r\n\r\n" + std::string(10, ' ')},
           Case{2, 5, 2, 5, " "},  // the same column still prints one space
           Case{2, 5, 2, 4, ""},   // one column to the left prints nothing
           Case{2, 5, 4, 1, "\r\n\r\n "},
       }) {
    KitSession s;
    Started(s, "0");
    s.sink.row = c.fromRow;
    s.sink.column = c.fromColumn;
    s.door.DoorGotoXY(c.row, c.column);
    EXPECT_EQ(s.sink.bytes, c.expected)
        << c.fromRow << "," << c.fromColumn << " -> " << c.row << "," << c.column;
  }
}

// ANSI writes the numbers as decimal digits, row first, and does not hold them to the screen size.
// AVATAR sends two fixed bytes and then row and column as one raw byte each, so 24,80 ends in 18
// 50 hex.
TEST(DoorGotoXY, AnsiAndAvatarSendPositioningSequences) {
  struct Case {
    std::string graphicsFlag;
    int row, column;
    std::string expected;
  };
  for (const Case& c : {
           Case{"1", 1, 1, "\x1b[1;1H"},
           Case{"1", 5, 12, "\x1b[5;12H"},
           // ANSI numbers are 16-bit: zero, negatives and values held to the range.
           Case{"1", 0, -7, "\x1b[0;-7H"},
           Case{"1", 100000, -100000, "\x1b[32767;-32768H"},
           Case{"2", 5, 12, std::string{'\x16', '\x08', '\x05', '\x0c'}},
           Case{"3", 24, 80, std::string{'\x16', '\x08', '\x18', '\x50'}},
           // A row or column that does not fit the one byte is held to 1..255.
           Case{"2", 300, 0, std::string{'\x16', '\x08', '\xff', '\x01'}},
       }) {
    KitSession s;
    s.caller.ComPort = "1";
    s.fakes.lines.driverPresent = true;
    Started(s, c.graphicsFlag);
    s.door.DoorGotoXY(c.row, c.column);
    EXPECT_EQ(s.fakes.line.sent, c.expected) << c.graphicsFlag << " " << c.row << "," << c.column;
    EXPECT_EQ(s.sink.bytes, c.expected);
  }
}

// Plain text gets half of what is left of 80 columns, rounded down: (80 - 55) / 2 = 12 spaces.
// ANSI reckons with 78, (78 - 55) / 2 = 11, and moves the cursor right instead; at 77 and 78
// characters the move is still sent with a count of 0, and from 79 on the text is returned bare.
TEST(DoorCentre, PadsByEmulation) {
  const std::string t55(55, 'a'), t77(77, 'b'), t78(78, 'c'), t79(79, 'd'), t80(80, 'e'),
      t81(81, 'f'), t100(100, 'g');
  struct Case {
    std::string graphicsFlag;
    std::string text;
    std::string expected;
  };
  for (const Case& c : {
           Case{"0", t80, t80},
           Case{"0", t79, t79},
           Case{"0", t81, t81},
           Case{"0", t55, std::string(12, ' ') + t55},
           Case{"0", t100, t100},
           Case{"1", t77, "\x1b[0C" + t77},
           Case{"1", t78, "\x1b[0C" + t78},
           Case{"1", t55, "\x1b[11C" + t55},
           Case{"1", t79, t79},
           Case{"1", t100, t100},
           Case{"2", t55, std::string{'\x16', '\x08', '\x06', '\x0d'} + t55},
           Case{"2", t100, t100},
       }) {
    KitSession s;
    Started(s, c.graphicsFlag);
    // The AVATAR form carries an absolute position, so its result depends on the local cursor:
    // with row 5 set here the sequence names row 6, column 13.
    s.sink.row = 5;
    EXPECT_EQ(s.door.DoorCentre(c.text), c.expected)
        << "mode " << c.graphicsFlag << ", " << c.text.size() << " characters";
    EXPECT_EQ(s.sink.bytes, "");  // centring prints nothing
  }
}

TEST(DoorCentre, BeforeTheSessionGivesThePlainFormOfTheTitle) {
  KitSession s;
  // Without Start there is no emulation to go by, and the 11 characters, leading space included,
  // get (80 - 11) / 2 = 34 spaces.
  EXPECT_EQ(s.door.DoorCentre(" Pollwright"), std::string(34, ' ') + " Pollwright");
}

TEST(DoorCls, ClearsByEmulationAndRedrawsTheStatusRowsWithTheMinutesBlank) {
  struct Case {
    std::string graphicsFlag;
    std::string expected;
  };
  // ANSI resets the attributes before erasing, so the cleared screen does not take on a colour
  // left by earlier output. The other two send a single form feed.
  for (const Case& c : {Case{"1", "\x1b[0m\x1b[2J"}, Case{"0", "\f"}, Case{"2", "\f"}}) {
    KitSession s;
    s.caller.ComPort = "1";
    s.fakes.lines.driverPresent = true;
    Started(s, c.graphicsFlag);
    // Overwrites the whole status row, so the text found at column 2 and the blanks from column 72
    // must both come from the clear.
    s.screen.WriteCells(25, 1, std::string(80, 'X'), 7);
    s.door.DoorCls();
    EXPECT_EQ(s.fakes.line.sent, c.expected) << c.graphicsFlag;
    EXPECT_EQ(s.sink.bytes, c.expected);
    EXPECT_EQ(s.RowFrom(25, 2).substr(0, 8), "Jane Doe");
    EXPECT_EQ(s.RowFrom(25, 72), std::string(9, ' '));
  }
}

}  // namespace
}  // namespace pollwright::testing
