// The start of a session from the application's tables and its one way out.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// The opener is never reached for port 0. The fake records each probe and each open, even an open
// of port 0, so two empty lists prove that neither call was made.
TEST(DoorInit, PortZeroIsALocalSessionWithoutProbeOrPort) {
  KitSession s;
  s.caller.ComPort = "0";
  // With a driver on offer, the empty probe list below shows that the question was not asked,
  // rather than answered with no.
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
  EXPECT_TRUE(s.door.LocalMode());
  EXPECT_EQ(s.door.CommMode(), LineBackEnd::None);
  EXPECT_EQ(s.backEnd, LineBackEnd::None);
  EXPECT_EQ(s.door.PortNumber(), 0);
  EXPECT_TRUE(s.fakes.lines.probes.empty());
  EXPECT_TRUE(s.fakes.lines.opens.empty());
  EXPECT_EQ(s.RowFrom(25, 42).substr(0, 10), "Local Mode");
}

// A wanted driver is used only when the probe finds it and otherwise gives way to the serial
// device. A wanted serial device is taken without a probe, even where a driver is present.
TEST(DoorInit, SettlesTheLineByProbeAndEntryMode) {
  struct Case {
    LineBackEnd wanted;
    bool driverPresent;
    LineBackEnd settled;
    bool probed;
    std::string baudText;
  };
  using enum LineBackEnd;
  for (const Case& c : {Case{Driver, true, Driver, true, "38400 (Fossil)"},
                        Case{Driver, false, SerialDevice, true, "38400"},
                        Case{SerialDevice, true, SerialDevice, false, "38400"}}) {
    KitSession s;
    s.caller.ComPort = "2";
    s.backEnd = c.wanted;
    s.fakes.lines.driverPresent = c.driverPresent;
    ASSERT_EQ(s.Start(), std::nullopt);
    EXPECT_EQ(s.door.CommMode(), c.settled);
    // The fixture's backEnd goes in as the wish and must hold the settled choice after Start.
    EXPECT_EQ(s.backEnd, c.settled);
    EXPECT_FALSE(s.door.LocalMode());
    EXPECT_EQ(s.door.PortNumber(), 2);
    // The probe counts ports from 0 and the open counts them from 1, so COM2 is probed as 1 but
    // opened as 2.
    EXPECT_EQ(s.fakes.lines.probes, c.probed ? std::vector<int>{1} : std::vector<int>{});
    ASSERT_EQ(s.fakes.lines.opens.size(), 1u);
    EXPECT_EQ(s.fakes.lines.opens[0], (std::pair<int, LineBackEnd>{2, c.settled}));
    EXPECT_TRUE(s.fakes.line.carrierWatch);
    EXPECT_EQ(s.door.KitText()[TextEntry::BaudText], c.baudText);
    // One cell more than the text is compared, so a blank must follow it on the status row.
    EXPECT_EQ(s.RowFrom(25, 42).substr(0, c.baudText.size() + 1), c.baudText + " ");
  }
}

TEST(DoorInit, EndsWithBothScreensClearedAndTheStatusRowsDrawn) {
  KitSession s;
  s.caller.ComPort = "1";
  s.fakes.lines.driverPresent = true;
  // Old text goes on the screen before Start, so a blank row 5 afterwards can only come from the
  // clearing.
  s.screen.WriteCells(5, 1, "old text", 7);
  // With true, the bytes sent during the start are still in line.sent for the next check. Tests
  // using plain Start() compare sent without them.
  ASSERT_EQ(s.Start(true), std::nullopt);
  // The colour reset comes before the erase, so the caller's screen is cleared in default colours.
  EXPECT_EQ(s.fakes.line.sent, "\x1b[0m\x1b[2J");
  EXPECT_EQ(s.screen.RowText(5), std::string(80, ' '));
  EXPECT_NE(s.screen.RowText(24).find("Pollwright"), std::string::npos);
}

TEST(DoorInit, EmulationComesFromTheGraphicsFlag) {
  struct Case {
    std::string flag;
    Emulation emulation;
  };
  using enum Emulation;
  // The flag is read as a number: 1 is Ansi, 2 and 7 are Avatar, and zero, negative or unreadable
  // text is Plain. 65537 acts as 1, the value left in its low 16 bits.
  for (const Case& c :
       {Case{"1", Ansi}, Case{"", Plain}, Case{"0", Plain}, Case{"2", Avatar}, Case{"7", Avatar},
        Case{"-1", Plain}, Case{"65537", Ansi}, Case{"GR", Plain}}) {
    KitSession s;
    s.caller.GraphicsFlag = c.flag;
    ASSERT_EQ(s.Start(), std::nullopt);
    EXPECT_EQ(s.door.EmulationMode(), c.emulation) << '"' << c.flag << '"';
  }
}

TEST(DoorInit, TakesOwnCopiesOfEntriesOneOnward) {
  KitSession s;
  s.texts = ApplicationDoorText(s.caller);
  // Slot 0 of both tables is filled with marks that must not turn up in the session's copies.
  s.texts->entries[0] = "never seen";
  s.settings.entries[0] = 99;
  ASSERT_EQ(s.Start(), std::nullopt);
  EXPECT_EQ(s.door.KitText().entries[0], "");
  EXPECT_EQ(s.door.KitSettings().entries[0], 0);
  // The expected table is the application's own with slot 0 emptied, so comparing the whole checks
  // that the other entries arrive unchanged.
  EXPECT_EQ(s.door.KitText().entries, [&] {
    auto expected = s.texts->entries;
    expected[0].clear();
    return expected;
  }());

  // The application's tables changing afterwards does not reach the session.
  (*s.texts)[TextEntry::HangUpText] = "changed";
  s.door.DoorHangUp();
  EXPECT_EQ(s.RowFrom(25, 33).substr(0, 14), " Hanging Up...");
}

TEST(DoorInit, ALineThatCannotBeOpenedIsReportedAndEndsTheDoor) {
  KitSession s;
  s.caller.ComPort = "2";
  s.fakes.lines.failOpen = true;
  ::testing::internal::CaptureStderr();
  // Start gives nullopt when the session is running, and an exit code when the door ended during
  // the start.
  const std::optional<int> ended = s.Start();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  // A failed open ends with code 0, just as DoorExit does, so the exit code alone does not tell
  // the two apart.
  EXPECT_EQ(ended, 0);
  const std::string reason = "Cannot open serial port COM2 (/dev/fake): No such file or directory";
  EXPECT_NE(errors.find(reason), std::string::npos);
  EXPECT_NE(s.screen.RowText(24).find(reason), std::string::npos);
  EXPECT_NE(s.screen.RowText(25).find("Returning to BBS..."), std::string::npos);
  // The reason must be presented before the program ends, or the sysop would not see it.
  EXPECT_GE(s.fakes.display.presents, 1);
}

TEST(DoorInit, ShadowsOnlyUnderAMultitaskerThatOffersIt) {
  struct Case {
    int version;
    int shadowing;
  };
  // The rule is no plain threshold on the whole number: 0x0002 is smaller than 0x01ff, yet only
  // the former starts shadowing.
  for (const Case& c : {Case{0, 0}, Case{0x01ff, 0}, Case{0x0200, 1}, Case{0x0002, 1}}) {
    KitSession s;
    s.fakes.multitasker.version = c.version;
    ASSERT_EQ(s.Start(), std::nullopt);
    EXPECT_EQ(s.fakes.multitasker.starts, c.shadowing) << c.version;
    // DoorExit does not return. The fake program end throws ProgramEnded, and ExitCodeOf turns
    // that into the code compared here.
    EXPECT_EQ(ExitCodeOf([&] { s.door.DoorExit(); }), 0);
    // Stops must match starts, so shadowing that was never started is not stopped either.
    EXPECT_EQ(s.fakes.multitasker.stops, c.shadowing) << c.version;
  }
}

TEST(DoorExit, ResetsColoursWhereThereIsAnEmulationAndTellsTheSysop) {
  struct Case {
    std::string comPort;
    std::string graphicsFlag;
    std::string sentAtExit;
    std::string echoedAtExit;
  };
  // A negative graphics value moves the cursor as plain text, but the caller was let in with
  // colours, and they are set back.
  for (const Case& c : {Case{"2", "1", "\x1b[0m", "\x1b[0m"}, Case{"2", "0", "", ""},
                        Case{"2", "-1", "\x1b[0m", "\x1b[0m"}, Case{"0", "1", "", "\x1b[0m"}}) {
    KitSession s;
    s.caller.ComPort = c.comPort;
    s.caller.GraphicsFlag = c.graphicsFlag;
    s.fakes.lines.driverPresent = true;
    ASSERT_EQ(s.Start(), std::nullopt);
    s.screen.WriteCells(3, 1, "on screen", 7);
    // The start may already have presented the screen, so the exit's own presents are counted from
    // here.
    const int presents = s.fakes.display.presents;
    EXPECT_EQ(ExitCodeOf([&] { s.door.DoorExit(); }), 0);
    EXPECT_EQ(s.fakes.line.sent, c.sentAtExit) << c.comPort << c.graphicsFlag;
    EXPECT_EQ(s.sink.bytes.substr(0, c.echoedAtExit.size()), c.echoedAtExit);
    EXPECT_GT(s.fakes.display.presents, presents);
    if (c.comPort == "0") {
      // Local: the whole local screen is cleared; there is no line to close.
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.screen.RowText(row), std::string(80, ' '));
      EXPECT_FALSE(s.fakes.line.closed);
    } else {
      // Offset 28 is column 29, and the text with its two leading blanks is 21 characters long.
      // Row 3 keeps its text, unlike in a local session.
      EXPECT_EQ(s.screen.RowText(25).substr(28, 21), "  Returning to BBS...");
      EXPECT_EQ(s.screen.RowText(3).substr(0, 9), "on screen");
      EXPECT_TRUE(s.fakes.line.closed);
      EXPECT_GE(s.fakes.line.flushes, 1);
    }
  }
}

TEST(DoorSendRemote, ReachesTheCallerOnly) {
  KitSession s;
  s.caller.ComPort = "1";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
  // The baseline is taken after Start, so the final check shows that neither remote send reads the
  // clock.
  const long reads = s.clock.reads;
  s.door.DoorSendRemote("hi");
  s.door.DoorSendBell();
  EXPECT_EQ(s.fakes.line.sent, "hi\a");
  EXPECT_EQ(s.sink.bytes, "");
  EXPECT_EQ(s.clock.reads, reads);
}

}  // namespace
}  // namespace pollwright::testing
