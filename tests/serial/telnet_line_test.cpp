// A line that speaks telnet, on every kind of line: the opening requests leave as the line is
// taken, the client's commands never reach the door while its bytes arrive whole (0xFF and the
// CR rule included), the door's 0xFF bytes leave doubled and answers leave with the next flush.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "serial/line_fixture.h"
#include "serial/telnet/telnet_stream.h"
#include "support/loaded_telnet.h"
#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

using namespace std::string_literals;

const std::string kOpening = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00"s;

// Every byte value as a telnet client sends it: 0xFF doubled.
std::string AllByteValuesForTelnet() { return AllByteValues() + "\xff"; }

class TelnetLine : public ::testing::TestWithParam<LineKind> {
 protected:
  void SetUp() override { line_.Port().UseFraming(std::make_unique<TelnetStream>(LoadedTelnet())); }
  TestLine line_{GetParam()};
};

TEST_P(TelnetLine, TheOpeningRequestsLeaveAsTheLineIsTaken) {
  EXPECT_EQ(line_.FarRead(kOpening.size()), kOpening);
}

TEST_P(TelnetLine, AllByteValuesPassBothWaysWithFFDoubledOnTheWire) {
  line_.FarRead(kOpening.size());
  line_.Port().SendText(AllByteValues());
  line_.Port().Flush();
  const std::string wire = AllByteValuesForTelnet();
  EXPECT_EQ(line_.FarRead(wire.size()), wire.substr(0, 255) + "\xff\xff");
  line_.FarWrite(wire);
  EXPECT_EQ(line_.PortRead(256), AllByteValues());
}

TEST_P(TelnetLine, CommandsSplitAcrossReadsNeverReachTheDoor) {
  line_.FarRead(kOpening.size());
  line_.FarWrite("\xff\xfd\x01\xff");
  line_.FarWrite(
      "\xfd\x03"
      "a\xff\xfa\x1f\x00"s);
  line_.FarWrite(
      "\x50\x00\x18\xff\xf0"
      "b\xff"s);
  line_.FarWrite(
      "\xff"
      "c\r\n"
      "d\r"s);
  line_.FarWrite("\0e"s);
  EXPECT_EQ(line_.PortRead(8),
            "ab\xff"
            "c\rd\re");
  EXPECT_FALSE(line_.Port().DataWaiting());
}

TEST_P(TelnetLine, AnswersLeaveWithTheNextFlushAfterTheDoorsOwnText) {
  line_.FarRead(kOpening.size());
  line_.Port().SendText("menu");
  line_.FarWrite(
      "\xff\xfb\x1f\xff\xfd\x26"
      "k");
  EXPECT_EQ(line_.PortRead(1), "k");
  line_.Port().Flush();
  const std::string expected = "menu\xff\xfd\x1f\xff\xfc\x26";
  EXPECT_EQ(line_.FarRead(expected.size()), expected);
}

TEST_P(TelnetLine, PurgeDropsKeysButLeavesCommandsWhole) {
  line_.FarRead(kOpening.size());
  line_.FarWrite("abc\xff");
  ASSERT_TRUE(line_.WaitPortReadable());
  line_.Port().PurgeInput();
  // The purge took the first byte of a command; the rest of it is still no key.
  line_.FarWrite(
      "\xfb\x18"
      "g");
  EXPECT_EQ(line_.PortRead(1), "g");
}

// A client asking for one refused option over and over, far faster than it reads: the door's
// answers wait in a bounded buffer, and reading stops until they have gone out.
TEST(TelnetFlood, AnswersToAFloodOfRequestsStayBounded) {
  TestLine line(LineKind::CallersSocket);
  line.Port().UseFraming(std::make_unique<TelnetStream>(LoadedTelnet()));
  line.FarRead(kOpening.size());
  std::string flood;
  for (int i = 0; i < 20000; ++i) flood += "\xff\xfd\x26";
  line.FarWrite(flood + "k");
  ASSERT_TRUE(line.WaitPortReadable());
  EXPECT_FALSE(line.Port().DataWaiting()) << "only requests were read so far";
  line.Port().Flush();
  const std::string answered = line.FarReadSome();
  EXPECT_GT(answered.size(), 0u);
  EXPECT_LE(answered.size(), BufferedLinePort::kOutputCapacity + ReceiveBuffer::kCapacity);
  // Each flush lets the next part be read; the key after the flood arrives in the end.
  std::size_t total = answered.size();
  WaitUntil([&] { return line.Port().DataWaiting(); },
            [&] {
              line.Port().InputMayHaveArrived();
              line.Port().Flush();
              total += line.FarReadSome().size();
            });
  EXPECT_EQ(line.Port().ReadByte(), 'k');
  line.Port().Flush();
  total += line.FarRead(flood.size() - total).size();
  EXPECT_EQ(total, flood.size()) << "every request refused once: WONT for each DO";
}

INSTANTIATE_TEST_SUITE_P(AllBackEnds, TelnetLine, ::testing::ValuesIn(kAllLineKinds),
                         [](const auto& instance) {
                           return std::string(KindName(instance.param));
                         });

}  // namespace
}  // namespace pollwright::testing
