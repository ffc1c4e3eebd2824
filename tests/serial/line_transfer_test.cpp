// Every back end on its real kind of line: bytes both ways, buffering, purge, the carrier and
// hang-up, and sends that never hang on a caller who is gone or has stopped reading.
#include <future>

#include <gtest/gtest.h>

#include "serial/line_fixture.h"
#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// Longer than any wait below, shorter than the port's own stall limit: a send that only gives
// up through the stall limit does not finish in time.
constexpr auto kGiveUpBound = 10s;
static_assert(kGiveUpBound < BufferedLinePort::kDefaultStallLimit);

// A text of `size` bytes that holds every byte value except LF and NUL (which the CR rule may
// drop) and changes all the time, so a lost or reordered piece shows.
std::string Pattern(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    const auto value = static_cast<unsigned char>((i * 7 + i / 251) % 254 + 1);
    text.push_back(static_cast<char>(value == 10 ? 11 : value));
  }
  return text;
}

class LineTransfer : public ::testing::TestWithParam<LineKind> {
 protected:
  TestLine line_{GetParam()};
};

TEST_P(LineTransfer, AllByteValuesReachTheCallerUnchanged) {
  line_.Port().SendText(AllByteValues());
  line_.Port().Flush();
  EXPECT_EQ(line_.FarRead(256), AllByteValues());
}

TEST_P(LineTransfer, AllByteValuesFromTheCallerReachTheDoorUnchanged) {
  // 13 is followed by 14 here, so the CR rule leaves every byte in place.
  line_.FarWrite(AllByteValues());
  EXPECT_EQ(line_.PortRead(256), AllByteValues());
  EXPECT_FALSE(line_.Port().DataWaiting());
}

TEST_P(LineTransfer, MoreThanTheReceiveBufferHoldsArrivesWholeAndInOrder) {
  const std::string sent = Pattern(5000);
  line_.FarWrite(sent);
  EXPECT_EQ(line_.PortRead(sent.size()), sent);
}

TEST_P(LineTransfer, ALargeTextLeavesWholeAndInOrderWhileTheCallerReads) {
  const std::string sent = Pattern(300000);
  auto received = std::async(std::launch::async, [&] { return line_.FarRead(sent.size()); });
  line_.Port().SetCarrierWatch(true);
  for (std::size_t at = 0; at < sent.size(); at += 777) line_.Port().SendText(sent.substr(at, 777));
  line_.Port().Flush();
  EXPECT_EQ(received.get(), sent);
}

TEST_P(LineTransfer, ACrLfSplitOverTwoReadsReachesTheDoorAsCrAlone) {
  line_.FarWrite("A\r");
  EXPECT_EQ(line_.PortRead(2), "A\r");
  line_.FarWrite(std::string_view("\nB\r\0C", 5));
  EXPECT_EQ(line_.PortRead(3), "B\rC");
}

TEST_P(LineTransfer, SmallSendsWaitInTheBufferUntilFlush) {
  for (int i = 0; i < 100; ++i) line_.Port().SendText("0123456789");
  EXPECT_EQ(line_.FarReadNow(), "");
  line_.Port().Flush();
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "0123456789";
  EXPECT_EQ(line_.FarRead(1000), expected);
}

TEST_P(LineTransfer, AFullBufferLeavesOnItsOwnAndTheRestAtFlush) {
  const std::string sent = Pattern(BufferedLinePort::kOutputCapacity + 904);
  for (std::size_t at = 0; at < sent.size(); at += 8) line_.Port().SendText(sent.substr(at, 8));
  const std::string first = line_.FarRead(BufferedLinePort::kOutputCapacity);
  EXPECT_EQ(first, sent.substr(0, BufferedLinePort::kOutputCapacity));
  EXPECT_EQ(line_.FarReadNow(), "");
  line_.Port().Flush();
  EXPECT_EQ(line_.FarRead(904), sent.substr(BufferedLinePort::kOutputCapacity));
}

TEST_P(LineTransfer, PurgeDiscardsBufferedAndQueuedInput) {
  line_.FarWrite("abc");
  ASSERT_TRUE(line_.WaitPortReadable());
  ASSERT_TRUE(line_.Port().DataWaiting());
  // "abc" is in the door's buffer; "def" waits with the system.
  line_.FarWrite("def");
  ASSERT_TRUE(line_.WaitPortReadable());
  line_.Port().PurgeInput();
  EXPECT_FALSE(line_.Port().DataWaiting());
  line_.FarWrite("g");
  EXPECT_EQ(line_.PortRead(1), "g");
}

TEST_P(LineTransfer, CarrierStaysWhileTheCallerIsThereAndGoesWhenTheCallerLeaves) {
  line_.FarWrite("hi");
  EXPECT_EQ(line_.PortRead(2), "hi");
  EXPECT_FALSE(line_.Port().CarrierLost());
  EXPECT_GE(line_.Port().Descriptor(), 0);
  line_.CloseFar();
  EXPECT_TRUE(line_.WaitCarrierLost());
  // Nothing more can arrive: the door no longer waits on a descriptor that stays readable.
  EXPECT_FALSE(line_.Port().DataWaiting());
  EXPECT_EQ(line_.Port().Descriptor(), -1);
}

TEST_P(LineTransfer, ASendToACallerWhoLeftGivesUpAtOnce) {
  line_.Port().SetCarrierWatch(true);
  line_.CloseFar();
  auto sent = std::async(std::launch::async, [&] {
    line_.Port().SendText(Pattern(1 << 20));
    line_.Port().Flush();
  });
  EXPECT_EQ(sent.wait_for(kGiveUpBound), std::future_status::ready);
  EXPECT_TRUE(line_.Port().CarrierLost());
}

TEST_P(LineTransfer, ASendWaitingOnACallerWhoStoppedReadingEndsWhenTheCallerLeaves) {
  line_.Port().SetCarrierWatch(true);
  auto sent = std::async(std::launch::async, [&] {
    line_.Port().SendText(Pattern(4 << 20));
    line_.Port().Flush();
  });
  // Once the caller's side holds data the sender is under way; far more is queued than any
  // system buffer takes, so it is waiting for room when the caller goes.
  ASSERT_EQ(line_.FarRead(1).size(), 1u);
  line_.CloseFar();
  EXPECT_EQ(sent.wait_for(kGiveUpBound), std::future_status::ready);
  EXPECT_TRUE(line_.Port().CarrierLost());
}

TEST_P(LineTransfer, ACallerWhoStopsReadingDoesNotHoldTheDoorForever) {
  line_.Port().SetCarrierWatch(true);
  line_.Port().SetStallLimit(200ms);
  // Far more than any system buffer takes: one stall drops the rest without a wait per buffer.
  auto sent = std::async(std::launch::async, [&] {
    line_.Port().SendText(Pattern(4 << 20));
    line_.Port().Flush();
    line_.Port().SendText(Pattern(1 << 20));
    line_.Port().Flush();
  });
  ASSERT_EQ(sent.wait_for(kGiveUpBound), std::future_status::ready);
  // The caller is still there; once they read again, what the door sends next reaches them.
  EXPECT_FALSE(line_.Port().CarrierLost());
  while (!line_.FarReadSome().empty()) {
  }
  line_.Port().SendText("\x01still here\x02");
  line_.Port().Flush();
  EXPECT_EQ(line_.FarRead(12), "\x01still here\x02");
}

INSTANTIATE_TEST_SUITE_P(AllBackEnds, LineTransfer, ::testing::ValuesIn(kAllLineKinds),
                         [](const auto& instance) {
                           return std::string(KindName(instance.param));
                         });

// DTR off hangs up the caller's own socket (after what was sent before it); the BBS's socket
// is left to the BBS, and a pipe or terminal cannot be dropped: the line goes on working.
struct DtrCase {
  LineKind kind;
  bool dropsLine;
};

class LineDtr : public ::testing::TestWithParam<DtrCase> {};

TEST_P(LineDtr, DtrOffDropsOnlyALineThatCanBeDropped) {
  TestLine line(GetParam().kind);
  line.Port().SetCarrierWatch(true);
  line.Port().SendText("bye");
  line.Port().SetDtr(false);
  EXPECT_EQ(line.FarRead(3), "bye");
  line.Port().SetDtr(true);
  if (GetParam().dropsLine) {
    EXPECT_EQ(line.FarRead(1), "") << "the caller's side should see the end of the line";
    EXPECT_TRUE(line.WaitCarrierLost());
    return;
  }
  EXPECT_FALSE(line.Port().CarrierLost());
  line.FarWrite("k");
  EXPECT_EQ(line.PortRead(1), "k");
  line.Port().SendText("ok");
  line.Port().Flush();
  EXPECT_EQ(line.FarRead(2), "ok");
}

INSTANTIATE_TEST_SUITE_P(AllBackEnds, LineDtr,
                         ::testing::Values(DtrCase{LineKind::TtyDeviceOnPty, false},
                                           DtrCase{LineKind::DescriptorOnPty, false},
                                           DtrCase{LineKind::DescriptorOnSocket, false},
                                           DtrCase{LineKind::CallersSocket, true},
                                           DtrCase{LineKind::DescriptorOnPipes, false}),
                         [](const auto& instance) {
                           return std::string(KindName(instance.param.kind));
                         });

}  // namespace
}  // namespace pollwright::testing
