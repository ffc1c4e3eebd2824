// Today's callers' terminals against the real door: Backspace sent as DEL, typing in UTF-8
// (whole, split over the line, a lone start of a sequence, a single key), and the door's
// screens sent as UTF-8 glyphs when the caller's terminal asks for them; what the caller sees,
// what the sysop sees and what the topic file holds.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

constexpr std::string_view kCreator = "Jane Doe";

// From the menu to the topic's input field.
::testing::AssertionResult OpenTopicField(PollCall& call) {
  if (auto r = call.Send("A", "Add a new topic?"); !r) return r;
  return call.Send("Y", "Enter your topic:");
}

// An empty choice ends the choices; the topic waits for its confirmation.
::testing::AssertionResult EndChoices(PollCall& call) { return call.Send("\r", "Are You Sure?"); }

// Adds a topic typed as `topicKeys` with choices typed as `choiceKeys` (each ended by the
// caller's Enter), confirms it and waits for the menu.
::testing::AssertionResult AddTopic(PollCall& call, std::string_view topicKeys,
                                    const std::vector<std::string>& choiceKeys) {
  if (auto r = OpenTopicField(call); !r) return r;
  if (auto r = call.Send(std::string(topicKeys) + "\r", "Choice 1:"); !r) return r;
  for (std::size_t i = 0; i < choiceKeys.size(); ++i) {
    const std::string next = "Choice " + std::to_string(i + 2) + ":";
    if (auto r = call.Send(choiceKeys[i] + "\r", next); !r) return r;
  }
  if (auto r = EndChoices(call); !r) return r;
  return call.Send("Y", kMenuDrawn);
}

// Whether `bytes` are UTF-8 throughout, as the system's character set converter reads them.
bool IsUtf8(const std::string& bytes) {
  const iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  std::string in = bytes;
  std::u32string out(bytes.size(), U'\0');
  char* inPlace = in.data();
  char* outPlace = reinterpret_cast<char*>(out.data());
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size() * sizeof(char32_t);
  const std::size_t converted = iconv(converter, &inPlace, &inLeft, &outPlace, &outLeft);
  iconv_close(converter);
  return converted != static_cast<std::size_t>(-1) && inLeft == 0;
}

// The characters a terminal shows from (row, column) on.
std::u32string Glyphs(const TerminalView& view, int row, int column, int count) {
  std::u32string out;
  for (int i = 0; i < count; ++i) out += view.At(row, column + i).codePoint;
  return out;
}

TEST(CallerTerminals, BackspaceSentAsDelRubsOutAndNeverReachesTheTopicFile) {
  PollVisit visit("caller-del");
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(OpenTopicField(call));
  ASSERT_TRUE(call.Send("Backspacx\x7f", "\b \b"));
  ASSERT_TRUE(call.Send("e", "e"));
  EXPECT_TRUE(call.Shows({{10, 8, ":Backspace "}}));
  ASSERT_TRUE(call.Send("\r", "Choice 1:"));
  ASSERT_TRUE(call.Send("\x7f\x7fYes\x7f\x7f\x7f\x7fNo\r", "Choice 2:"));
  ASSERT_TRUE(EndChoices(call));
  EXPECT_TRUE(call.Shows({{8, 9, "Backspace "}, {12, 9, "( 1) No "}}));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));

  const std::string stored = visit.directory.Read("TOPICS.DAT");
  EXPECT_EQ(stored, TopicBytes(kCreator, "Backspace", {"No"}));
  EXPECT_EQ(stored.find('\x7f'), std::string::npos);
  EXPECT_TRUE(call.Leave());
}

TEST(CallerTerminals, TypingInUtf8IsStoredAsCodePage437CountedInItsCharacters) {
  PollVisit visit("caller-utf8-typing");
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  std::string sixtyOneAccents;
  for (int i = 0; i < 61; ++i) sixtyOneAccents += "\xc3\xa9";
  ASSERT_TRUE(AddTopic(call, "Caf\xc3\xa9 ol\xc3\xa9 \xc2\xbd",
                       {sixtyOneAccents,
                        "\xe2\x82\xac"
                        "5",
                        "\xc9\xcd\xcd\xcd"}));

  EXPECT_EQ(visit.directory.Read("TOPICS.DAT"),
            TopicBytes(kCreator, "Caf\x82 ol\x82 \xab",
                       {std::string(60, '\x82'), "?5", "\xc9\xcd\xcd\xcd"}))
      << "a choice field holds 60 characters however many bytes they took on the line; a "
         "character the PC set lacks is '?'; code page 437 typing stays as it was";
  EXPECT_EQ(call.TimesSent("Caf\x82 ol\x82 \xab"), 2u)
      << "echoed and confirmed in code page 437, as every screen goes out";
  EXPECT_TRUE(call.Leave());
}

TEST(CallerTerminals, ACharacterSplitOverTheLineAndALoneStartAreRead) {
  PollVisit visit("caller-utf8-split");
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(OpenTopicField(call));
  ASSERT_TRUE(call.Send("Caf\xc3", "Caf"));
  ASSERT_TRUE(call.Send("\xa9 \xe2\x95", "\x82 "));
  ASSERT_TRUE(call.Send("\x94\r", "Choice 1:"));
  // A code page 437 caller's lone box corner, which could start a UTF-8 character: nothing
  // follows, so after a moment it is the corner.
  ASSERT_TRUE(call.Send("\xc5", "\xc5"));
  ASSERT_TRUE(call.Send("\r", "Choice 2:"));
  ASSERT_TRUE(EndChoices(call));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));
  EXPECT_EQ(visit.directory.Read("TOPICS.DAT"), TopicBytes(kCreator, "Caf\x82 \xc9", {"\xc5"}));
  EXPECT_TRUE(call.Leave());
}

TEST(CallerTerminals, AUtf8CharacterIsOneKey) {
  PollVisit visit("caller-utf8-key", NumberedTopics(1));
  PollCall& call = visit.call;
  ASSERT_TRUE(call.Door().WaitForCaller("FIRST TITLE SCREEN"));
  // One key passes one title screen: two bytes taken as two keys would pass both, and the
  // A below would then add a topic.
  ASSERT_TRUE(call.Send("\xc3\xa9", "SECOND TITLE SCREEN"));
  ASSERT_TRUE(call.Send("A", kMenuDrawn));
  ASSERT_TRUE(call.Send("L", "Press a key..."));
  EXPECT_EQ(call.TimesSent("Add a new topic?"), 0u);
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
}

TEST(CallerTerminals, Utf8CharsetSendsGlyphsToTheCallerAndLeavesTheConsoleAsItWas) {
  DoorDirectory directory("caller-utf8-out");
  PreparePollDirectory(directory);
  directory.Write("title.dat",
                  "\x1b[H\x1b[1;36m\xc9\xcd\xcd\xbb \x82t\x82 \xab\xfe FIRST TITLE SCREEN\r\n\x1a");
  DoorOptions options;
  options.callerUtf8 = true;
  options.environment = {{"POLLWRIGHT_CHARSET", "utf8"}};
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);

  ASSERT_TRUE(call.Door().WaitForCaller("FIRST TITLE SCREEN")) << call.Door().Errors();
  EXPECT_EQ(Glyphs(call.Screen(), 1, 1, 13), U"╔══╗ été ½■ F");
  ASSERT_TRUE(call.Door().WaitForSysop("FIRST TITLE SCREEN"));
  EXPECT_EQ(Glyphs(call.Door().Sysop(), 1, 1, 13), U"╔══╗ été ½■ F");
  EXPECT_NE(call.BytesSince(0).find("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97 "
                                    "\xc3\xa9t\xc3\xa9 \xc2\xbd\xe2\x96\xa0"),
            std::string::npos);

  ASSERT_TRUE(call.Send(" ", "SECOND TITLE SCREEN"));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  ASSERT_TRUE(OpenTopicField(call));
  ASSERT_TRUE(call.Send("Caf\xc3\xa9", "Caf\xc3\xa9"));
  EXPECT_EQ(Glyphs(call.Screen(), 10, 8, 6), U":Café ");
  ASSERT_TRUE(call.Send("\r", "Choice 1:"));
  ASSERT_TRUE(call.Send("Oui\r", "Choice 2:"));
  ASSERT_TRUE(EndChoices(call));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));
  EXPECT_EQ(directory.Read("TOPICS.DAT"), TopicBytes(kCreator, "Caf\x82", {"Oui"}));
  EXPECT_TRUE(IsUtf8(call.BytesSince(0))) << "no code page 437 byte reaches a UTF-8 caller";
  EXPECT_TRUE(call.Leave());
}

// Telnet comes off the caller's bytes before they are read as UTF-8, and the door's text is
// turned into UTF-8 before the telnet framing doubles any 0xFF: the two never mix.
TEST(CallerTerminals, OnATelnetLineTheCharacterSetSitsAboveTheTelnet) {
  DoorDirectory directory("caller-utf8-telnet");
  PreparePollDirectory(directory);
  directory.Write("title.dat", "\x1b[H\x1b[1;36m[\xff\xc9] FIRST TITLE SCREEN\r\n\x1a");
  DoorOptions options;
  options.line = LineKind::Socket;
  options.arguments = {"--telnet", "--charset", "utf8"};
  options.telnetCaller = true;
  options.callerUtf8 = true;
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);

  ASSERT_TRUE(call.Door().WaitForCaller("FIRST TITLE SCREEN")) << call.Door().Errors();
  EXPECT_EQ(Glyphs(call.Screen(), 1, 1, 4), U"[\u00a0╔]");
  EXPECT_NE(call.Door().CallerText().find("[\xc2\xa0\xe2\x95\x94]"), std::string::npos)
      << "the no-break space goes out as its UTF-8, with no 0xFF for the framing to double";
  ASSERT_TRUE(call.Send(" ", "SECOND TITLE SCREEN"));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  ASSERT_TRUE(OpenTopicField(call));
  // A telnet command (IAC NOP) in the middle of a character, and an escaped 0xFF byte.
  ASSERT_TRUE(call.Send("Caf\xc3\xff\xf1\xa9 \xff\xff!\r", "Choice 1:"));
  ASSERT_TRUE(call.Send("Oui\r", "Choice 2:"));
  ASSERT_TRUE(EndChoices(call));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));
  EXPECT_EQ(directory.Read("TOPICS.DAT"), TopicBytes(kCreator, "Caf\x82 \xff!", {"Oui"}));
  EXPECT_TRUE(call.Leave());
}

}  // namespace
}  // namespace pollwright::testing
