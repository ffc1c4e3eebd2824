// The line editor: what the caller sees for each key, what ends up in the answer, the field
// painting, upper-case mode and the length limit; and noise that must not break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// Rubs out one character on the caller's screen: step back, overwrite with a blank, step back
// again.
constexpr std::string_view kRubout = "\b \b";
// Ends each answer with a new line and a black background, even when no field colour was given.
constexpr std::string_view kClose = "\r\n\x1b[40m";

// A failed ASSERT here leaves only this helper, so the calling test would still run on.
void StartRemote(KitSession& s) {
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
}

std::string Times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The size of maxLength is the limit, and a negative sign adds upper-case mode: -10 means at most
// ten characters, in capitals.
struct EditCase {
  const char* name;
  std::int16_t maxLength;
  std::string colour;
  std::string keys;  // typed by the caller
  std::string answer;
  std::string sent;  // after the prompt
};

TEST(DoorInput, KeysEchoAndAnswer) {
  // Painting sets the colour, writes ten blanks and moves the cursor ten columns back, so typing
  // starts at the field's left edge.
  const std::string field = "\x1b[44m" + std::string(10, ' ') + "\x1b[10D";
  // Some literals are split after a hex escape because it would swallow a following hex digit such
  // as the e. The NUL case passes its length, or the string would stop at the NUL. -32768 is the
  // case whose positive value does not fit in 16 bits.
  const EditCase cases[] = {
      {"plain answer", 10, "", "Hi 42\r", "Hi 42", "Hi 42" + std::string(kClose)},
      {"upper-case mode", -10, "", "ab1-z!\r", "AB1-Z!", "AB1-Z!" + std::string(kClose)},
      {"painted field", 10, "\x1b[44m", "ok\r", "ok", field + "ok" + std::string(kClose)},
      {"ESC and BS on an empty answer", 10, "", "\x1b\b\r", "", std::string(kClose)},
      {"ESC erases everything", 10, "",
       "abc\x1b"
       "d\r",
       "d", "abc" + Times(kRubout, 3) + "d" + std::string(kClose)},
      {"BS drops the last", 10, "", "abc\b\r", "ab",
       "abc" + std::string(kRubout) + std::string(kClose)},
      {"DEL drops the last, as BS does", 10, "",
       "Backspacx\x7f"
       "e\r",
       "Backspace", "Backspacx" + std::string(kRubout) + "e" + std::string(kClose)},
      {"DEL on an empty answer", 10, "",
       "\x7f\x7f"
       "a\r",
       "a", "a" + std::string(kClose)},
      {"11th character dropped", 10, "", "0123456789X\r", "0123456789",
       "0123456789" + std::string(kClose)},
      {"NUL ignored", 10, "", std::string("a\0b\r", 4), "ab", "ab" + std::string(kClose)},
      {"byte 255 is a character", 10, "", "\xff\r", "\xff", "\xff" + std::string(kClose)},
      {"most negative length", -32768, "", "a\r", "A", "A" + std::string(kClose)},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    KitSession s;
    StartRemote(s);
    s.fakes.line.Type(c.keys);
    EXPECT_EQ(s.door.DoorInput("Name? ", c.colour, c.maxLength), c.answer);
    EXPECT_EQ(s.fakes.line.sent, "Name? " + c.sent);
    EXPECT_EQ(s.sink.bytes, s.fakes.line.sent) << "the local screen sees what the caller sees";
  }
}

TEST(DoorInput, ExtendedLocalKeysAreIgnored) {
  KitSession s;
  StartRemote(s);
  s.fakes.keyboard.TypeExtended(72);  // Up
  s.fakes.keyboard.TypeExtended(59);  // F1
  s.fakes.keyboard.Type("a");
  // Local keys are taken before the caller's bytes, so this CR arrives last and ends the answer.
  s.fakes.line.Type("\r");
  EXPECT_EQ(s.door.DoorInput("", "", 5), "a");
  EXPECT_EQ(s.fakes.line.sent, "a" + std::string(kClose));
}

TEST(DoorInput, AMegabyteOfNoiseNeverOverfillsTheAnswer) {
  KitSession s;
  StartRemote(s);
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(byte(random));
  noise[0] = '\0';
  noise[1] = '\xff';
  // The added CR ends the last answer, which would otherwise wait for a key that never comes.
  s.fakes.line.Type(noise + "\r");

  int answers = 0;
  while (!s.fakes.line.incoming.empty()) {
    const std::string answer = s.door.DoorInput("? ", "\x1b[44m", -10);
    ++answers;
    ASSERT_LE(answer.size(), 10u);
    // CR, BS, DEL, ESC and NUL act as keys or are ignored, so none may be stored. Small letters
    // must have become capitals.
    ASSERT_TRUE(std::none_of(answer.begin(), answer.end(), [](char c) {
      return c == '\r' || c == '\b' || c == '\x7f' || c == '\x1b' || c == '\0' ||
             (c >= 'a' && c <= 'z');
    })) << answer;
  }
  // Every CR in the noise ends one answer.
  EXPECT_EQ(answers, std::count(noise.begin(), noise.end(), '\r') + 1);
}

}  // namespace
}  // namespace pollwright::testing
