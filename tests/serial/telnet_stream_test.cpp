// The telnet stream on its own: commands taken out of the caller's bytes however the reads
// split them, the opening requests and the answers to a client's, refusals that never start a
// loop, 0xFF doubled on the way out, the client's window size and terminal type, and input
// that would make a careless parser leak command bytes as keys.
#include "serial/telnet/telnet_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loaded_telnet.h"

namespace pollwright {
namespace {

using namespace std::string_literals;
using testing::LoadedTelnet;

// Kept as a plain char so it compares directly with the elements of a std::string, whether char is
// signed or not.
constexpr char kIac = '\xff';
// In order: WILL ECHO (01), WILL SUPPRESS-GO-AHEAD (03), DO SUPPRESS-GO-AHEAD, WILL BINARY (00),
// DO BINARY. The s suffix is needed because option 00 is a NUL: a plain literal would end there,
// giving 11 of the 15 bytes.
const std::string kOpening = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00"s;

// The span points into the text without copying it, so the text has to outlive the call that uses
// the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the stream makes of `reads`, one Receive each: the caller's bytes and the answers.
struct Result {
  // Both strings collect over all the reads of one Feed, so a test compares totals and not what a
  // single read gave.
  std::string data;
  std::string wire;
};

// The stream is taken by reference and keeps its state: a command cut off at the end of one read
// is finished by the next, and options agreed in one Feed still hold in a later one.
Result Feed(TelnetStream& stream, const std::vector<std::string>& reads) {
  Result result;
  for (const std::string& read : reads) stream.Receive(Bytes(read), result.data, result.wire);
  return result;
}

// No Start here, so the stream has asked for nothing before the first read, and no parser or
// option state passes from one call to the next.
Result FeedFresh(const std::vector<std::string>& reads) {
  TelnetStream stream(LoadedTelnet());
  return Feed(stream, reads);
}

struct DecodeCase {
  const char* name;
  // A std::string and not a const char*, because many inputs hold NUL bytes that must count
  // towards the length.
  std::string input;
  std::string data;  // the caller's bytes in it
};

class TelnetDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TelnetDecoding, GivesTheCallersBytesWholeOrSplitAtAnyPoint) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(FeedFresh({c.input}).data, c.data) << "in one read";
  // Both parts are non-empty: the six bytes of CrNulAndCrLfPassToTheCrRule are cut in five places,
  // each on a new stream.
  for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
    EXPECT_EQ(FeedFresh({c.input.substr(0, cut), c.input.substr(cut)}).data, c.data)
        << "split after byte " << cut;
  }
  std::vector<std::string> bytewise;
  // The count-and-character constructor makes a one-byte string even when the byte is NUL.
  for (const char byte : c.input) bytewise.emplace_back(1, byte);
  EXPECT_EQ(FeedFresh(bytewise).data, c.data) << "a byte per read";
}

// Literals are broken after an escape when the next character is a hex digit, since "\xffb" would
// be read as one oversized escape. In the window-size cases an FF FF pair is one data byte of the
// subnegotiation, so the scan for its end, FF F0, must not stop there.
INSTANTIATE_TEST_SUITE_P(
    Table, TelnetDecoding,
    ::testing::Values(DecodeCase{"PlainText", "Hello, caller"s, "Hello, caller"s},
                      DecodeCase{"IacIacIsOneFF",
                                 "a\xff\xff"
                                 "b\xff\xff\xff\xff"s,
                                 "a\xff"
                                 "b\xff\xff"s},
                      DecodeCase{"NegotiationsAreTakenOut",
                                 "\xff\xfd\x01x\xff\xfb\x18y\xff\xfe\x05\xff\xfc\x22z"s, "xyz"s},
                      DecodeCase{"SubnegotiationIsTakenOut",
                                 "1\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"
                                 "2\xff\xfa\x18\x00XTERM\xff\xf0"
                                 "3"s,
                                 "123"s},
                      DecodeCase{"IacIacInsideASubnegotiationStaysInIt",
                                 "\xff\xfa\x1f\x00\xff\xff\x00\x18\xff\xf0ok"s, "ok"s},
                      DecodeCase{"CommandsWithoutOptionAreTakenOut",
                                 "a\xff\xf1"
                                 "b\xff\xf9"
                                 "c\xff\xf6"
                                 "d\xff\xf3"s,
                                 "abcd"s},
                      DecodeCase{"CrNulAndCrLfPassToTheCrRule", "a\r\0b\r\n"s, "a\r\0b\r\n"s},
                      DecodeCase{
                          "TheClientsOpeningBurst",
                          "\xff\xfd\x26\xff\xfb\x26\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfb\x20"
                          "\xff\xfb\x21\xff\xfb\x22\xff\xfb\x27\xff\xfd\x05\xff\xfd\x01\xff\xfb\x03"
                          "\xff\xfd\x00\xff\xfb\x00"
                          "key"s,
                          "key"s}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TelnetStream, OpensWithCharacterModeServerEchoAndBinaryBothWays) {
  TelnetStream stream(LoadedTelnet());
  std::string wire;
  stream.Start(wire);
  EXPECT_EQ(wire, kOpening);
}

struct AnswerCase {
  const char* name;
  std::string request;
  std::string answer;
  bool refused;  // asked again, a refusal is given again; an agreement is not repeated
};

class TelnetAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Start comes first so that the door's own requests are pending: DO ECHO is then an agreement and
// gets silence, whereas without Start it would be answered with WILL ECHO. The opening goes to its
// own string and stays out of the comparison.
TEST_P(TelnetAnswers, EachRequestOfTheClientIsAgreedOrRefused) {
  TelnetStream stream(LoadedTelnet());
  std::string opening;
  stream.Start(opening);
  const AnswerCase& c = GetParam();
  EXPECT_EQ(Feed(stream, {c.request}).wire, c.answer);
  // The same stream hears the request twice. WILL 1F gets DO 1F and then nothing, as the option is
  // already on; WILL 26 gets DONT 26 both times.
  EXPECT_EQ(Feed(stream, {c.request}).wire, c.refused ? c.answer : "") << "asked again";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TelnetAnswers,
    ::testing::Values(
        // Agreements to the door's own requests need no answer.
        AnswerCase{"DoEchoAgrees", "\xff\xfd\x01"s, ""s, false},
        AnswerCase{"WillBinaryAgrees", "\xff\xfb\x00"s, ""s, false},
        AnswerCase{"TheClientMayNotEcho", "\xff\xfb\x01"s, "\xff\xfe\x01"s, true},
        AnswerCase{"WindowSizeIsTaken", "\xff\xfb\x1f"s, "\xff\xfd\x1f"s, false},
        AnswerCase{"TerminalTypeIsTakenAndAskedFor", "\xff\xfb\x18"s,
                   "\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0"s, false},
        AnswerCase{"OtherOptionsOfTheClientAreRefused", "\xff\xfb\x26\xff\xfb\x22\xff\xfb\x27"s,
                   "\xff\xfe\x26\xff\xfe\x22\xff\xfe\x27"s, true},
        AnswerCase{"OtherOptionsForTheDoorAreRefused", "\xff\xfd\x26\xff\xfd\x05\xff\xfd\x06"s,
                   "\xff\xfc\x26\xff\xfc\x05\xff\xfc\x06"s, true},
        AnswerCase{"TheDoorSendsNoWindowSizeOrTerminalType", "\xff\xfd\x1f\xff\xfd\x18"s,
                   "\xff\xfc\x1f\xff\xfc\x18"s, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Without Start the client's requests are new, and each is answered in the order it came: DO 01
// gives WILL 01, DO 03 gives WILL 03, WILL 03 gives DO 03, and so on.
TEST(TelnetStream, AgreesToTheOpeningOptionsWhenTheClientAsksFirst) {
  TelnetStream stream(LoadedTelnet());
  EXPECT_EQ(FeedFresh({"\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03\xff\xfd\x00\xff\xfb\x00"s}).wire,
            "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00"s);
}

// Two telnet ends that answer each other: a client that refuses everything the door asks for
// and asks again for everything the door refuses must still fall silent.
TEST(TelnetStream, ARefusingClientEndsTheNegotiationWithoutALoop) {
  TelnetStream stream(LoadedTelnet());
  std::string toClient;
  stream.Start(toClient);
  int rounds = 0;
  // The cap of 50 turns an endless exchange into a failed check instead of a hanging test.
  for (; !toClient.empty() && rounds < 50; ++rounds) {
    std::string toDoor;
    // Writing i + 2 < size() avoids the unsigned wrap that size() - 2 would give on a short
    // string. With the i += 2 below, each step moves on by one three-byte command.
    for (std::size_t i = 0; i + 2 < toClient.size(); ++i) {
      if (toClient[i] != kIac) continue;
      // Made unsigned because where char is signed, 0xfb is held as a negative number and would
      // never equal the constants below.
      const unsigned char command = static_cast<unsigned char>(toClient[i + 1]);
      const char option = toClient[i + 2];
      // The s suffix matters here too: adding a char to a plain literal would move a pointer
      // instead of appending the option.
      if (command == 0xfb) toDoor += "\xff\xfe"s + option;  // WILL: DONT
      if (command == 0xfd) toDoor += "\xff\xfc"s + option;  // DO: WONT
      if (command == 0xfc) toDoor += "\xff\xfd"s + option;  // WONT: DO again
      if (command == 0xfe) toDoor += "\xff\xfb"s + option;  // DONT: WILL again
      i += 2;
    }
    toClient = Feed(stream, {toDoor}).wire;
  }
  EXPECT_LT(rounds, 5) << "still negotiating: " << toClient.size() << " bytes";
}

TEST(TelnetStream, SendDoublesEveryFFAndChangesNothingElse) {
  TelnetStream stream(LoadedTelnet());
  std::string all;
  std::string expected;
  // An int counter, since an 8-bit one could never reach 256. FF is the last value, so its
  // doubling is simply one more byte at the end, 257 in all.
  for (int value = 0; value < 256; ++value) {
    all.push_back(static_cast<char>(value));
    expected.push_back(static_cast<char>(value));
  }
  expected.push_back(kIac);
  std::string wire;
  stream.Send(all, wire);
  EXPECT_EQ(wire, expected);
  wire.clear();
  stream.Send("\xff\xfb\x01", wire);
  EXPECT_EQ(wire, "\xff\xff\xfb\x01") << "a screen file's FF FB 01 stays text";
}

TEST(TelnetStream, NotesTheWindowSizeAndTerminalTypeTheClientGives) {
  TelnetStream stream(LoadedTelnet());
  // The client offers both options before it reports on them. The size report is 00 FF FF 00 18:
  // the doubled FF is one byte, so columns are 0x00FF = 255 and rows 0x0018 = 24.
  Feed(stream, {"\xff\xfb\x1f\xff\xfb\x18",
                "\xff\xfa\x1f\x00\xff\xff\x00\x18\xff\xf0\xff\xfa\x18\x00XTERM-256COLOR\xff\xf0"s});
  EXPECT_EQ(stream.Peer().columns, 255);
  EXPECT_EQ(stream.Peer().rows, 24);
  EXPECT_EQ(stream.Peer().terminalType, "XTERM-256COLOR");
  // A second report replaces the first name, and its 500 characters are cut to kMaxTerminalType.
  Feed(stream, {"\xff\xfa\x18\x00"s + std::string(500, 'T') + "\xff\xf0"});
  EXPECT_EQ(stream.Peer().terminalType, std::string(TelnetPeer::kMaxTerminalType, 'T'));
}

struct BadInputCase {
  const char* name;
  // Where one read ends and the next begins is part of the case, so these inputs are not split
  // further.
  std::vector<std::string> reads;
  std::string data;
};

class TelnetBadInput : public ::testing::TestWithParam<BadInputCase> {};

// Only the caller's bytes are compared; whatever the stream answers to such input is not checked.
TEST_P(TelnetBadInput, NoByteOfACommandReachesTheDoor) {
  EXPECT_EQ(FeedFresh(GetParam().reads).data, GetParam().data);
}

// In AnIacAtTheEndOfARead the first FF is completed by FB 01 and vanishes as a command, while the
// last two reads, one FF each, join into a single data byte. After an overlong subnegotiation the
// rest is still swallowed up to FF F0, and only then does b count as a key.
INSTANTIATE_TEST_SUITE_P(
    Table, TelnetBadInput,
    ::testing::Values(
        BadInputCase{"ASubnegotiationLongerThanTheBuffer",
                     {"a\xff\xfa\x18"s + std::string(40000, 'x'), std::string(40000, 'y'),
                      "\xff\xf0"
                      "b"s},
                     "ab"s},
        BadInputCase{
            "ASubnegotiationThatNeverEnds", {"a\xff\xfa\x18"s + std::string(100000, 'z')}, "a"s},
        BadInputCase{"AnIacAtTheEndOfARead",
                     {"a\xff"s,
                      "\xfb\x01"
                      "b"s,
                      "\xff"s, "\xff"s},
                     "ab\xff"s},
        BadInputCase{"ATruncatedNegotiation", {"a\xff\xfd"s}, "a"s},
        // libtelnet alone would inflate everything after it, agreed or not.
        BadInputCase{"ACompressedStreamIsNeverStarted",
                     {"\xff\xfa\x56\xff\xf0"
                      "hel"s,
                      "lo"s, "\xff\xfa"s, "\x56\xff\xf0!"s},
                     "hello!"s},
        BadInputCase{"AnUnknownCommandInsideASubnegotiation",
                     {"\xff\xfa\x18\x00VT\xff\xfb\x01"
                      "c"s},
                     "c"s}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pollwright
