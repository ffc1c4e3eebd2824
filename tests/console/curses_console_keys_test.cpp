// The console's keyboard: bytes as a terminal sends them, and the key texts, key values and
// Alt state the door reads from them.
#include <unistd.h>

#include "console/console_fixture.h"

namespace pollwright::testing {
namespace {

struct KeyCase {
  const char* name;
  std::string bytes;  // what the sysop's terminal sends for the key
  std::string text;   // LocalKeyText
  int value;          // ReadLocalKey
  bool alt;           // AltKeyDown while the key waits
};

std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

const KeyCase kKeys[] = {
    {"letter", "a", "a", 'a', false},
    {"Enter", "\r", "\r", 13, false},
    {"Backspace sent as BS", "\b", "\b", 8, false},
    {"Backspace sent as DEL", "\x7f", "\b", 8, false},
    {"Tab", "\t", "\t", 9, false},
    {"Ctrl-A", "\x01", "\x01", 1, false},
    {"e acute in UTF-8", "\xc3\xa9", "\x82", 130, false},
    {"box corner in UTF-8", "\xe2\x95\x94", "\xc9", 201, false},
    {"Up, application mode", "\x1bOA", Extended(72), -72, false},
    {"Up, normal mode", "\x1b[A", Extended(72), -72, false},
    {"Down", "\x1bOB", Extended(80), -80, false},
    {"Right", "\x1bOC", Extended(77), -77, false},
    {"Left", "\x1b[D", Extended(75), -75, false},
    {"Home", "\x1bOH", Extended(71), -71, false},
    {"End", "\x1b[F", Extended(79), -79, false},
    {"PgUp", "\x1b[5~", Extended(73), -73, false},
    {"PgDn", "\x1b[6~", Extended(81), -81, false},
    {"Ins", "\x1b[2~", Extended(82), -82, false},
    {"Del", "\x1b[3~", Extended(83), -83, false},
    {"F1", "\x1bOP", Extended(59), -59, false},
    {"F4", "\x1bOS", Extended(62), -62, false},
    {"F5", "\x1b[15~", Extended(63), -63, false},
    {"F10", "\x1b[21~", Extended(68), -68, false},
    {"F11", "\x1b[23~", Extended(133), -133, false},
    {"Shift-F1", "\x1b[1;2P", Extended(84), -84, false},
    {"Ctrl-F1", "\x1b[1;5P", Extended(94), -94, false},
    {"Shift-Tab", "\x1b[Z", Extended(15), -15, false},
    {"Alt-F1", "\x1b[1;3P", Extended(104), -104, true},
    {"Alt-F1 as ESC and F1", "\x1b\x1bOP", Extended(104), -104, true},
    {"Alt-Backspace", "\x1b\x7f", Extended(14), -14, true},
    {"Alt-x", "\x1bx", Extended(45), -45, true},
    {"Alt-X", "\x1bX", Extended(45), -45, true},
    {"Alt-h", "\x1bh", Extended(35), -35, true},
    {"Alt-j", "\x1bj", Extended(36), -36, true},
    {"Alt-r", "\x1br", Extended(19), -19, true},
    {"Alt-c",
     "\x1b"
     "c",
     Extended(46), -46, true},
    {"Alt-q", "\x1bq", Extended(16), -16, true},
    {"Alt-m", "\x1bm", Extended(50), -50, true},
    {"Alt-minus", "\x1b-", Extended(130), -130, true},
    {"Alt-equals", "\x1b=", Extended(131), -131, true},
    {"Alt-1",
     "\x1b"
     "1",
     Extended(120), -120, true},
    {"Alt-0",
     "\x1b"
     "0",
     Extended(129), -129, true},
    {"lone Esc", "\x1b", "\x1b", 27, false},
};

TEST_F(ConsoleTest, DecodesEachKey) {
  for (const KeyCase& key : kKeys) {
    SCOPED_TRACE(key.name);
    terminal.Type(key.bytes);
    ASSERT_TRUE(WaitForKey());
    EXPECT_EQ(console->AltKeyDown(), key.alt);
    EXPECT_EQ(console->ReadLocalKey(), key.value);
    EXPECT_FALSE(console->LocalKeyWaiting()) << "one key became more than one";

    terminal.Type(key.bytes);
    ASSERT_TRUE(WaitForKey());
    EXPECT_EQ(console->LocalKeyText(), key.text);
    EXPECT_FALSE(console->LocalKeyWaiting());
  }
}

struct TakenKey {
  std::string text;
  bool alt;
  friend bool operator==(const TakenKey&, const TakenKey&) = default;
};

class ConsoleKeysTest : public ConsoleTest {
 protected:
  // Takes keys as they arrive until `count` were taken (or the bound passed), asking
  // whether one waits and whether it is an Alt key before each.
  std::vector<TakenKey> TakeKeys(std::size_t count) {
    std::vector<TakenKey> keys;
    WaitUntil(
        [&] {
          while (keys.size() < count && console->LocalKeyWaiting()) {
            const bool alt = console->AltKeyDown();
            EXPECT_TRUE(console->LocalKeyWaiting()) << "asking lost the key";
            keys.push_back({console->LocalKeyText(), alt});
          }
          return keys.size() >= count;
        },
        [&] {
          pollfd ready{console->Descriptor(), POLLIN, 0};
          poll(&ready, 1, 20);
        });
    return keys;
  }
};

// Keys typed ahead wait in order; asking about the head key neither loses nor reorders one.
TEST_F(ConsoleKeysTest, KeysTypedAheadWaitInOrder) {
  terminal.Type("ab\x1bx\x1b[Ac");
  const std::vector<TakenKey> typed = {
      {"a", false}, {"b", false}, {Extended(45), true}, {Extended(72), false}, {"c", false}};
  EXPECT_EQ(TakeKeys(5), typed);
  EXPECT_EQ(console->LocalKeyText(), "");
  EXPECT_EQ(console->ReadLocalKey(), 0);
  EXPECT_FALSE(console->AltKeyDown());
}

// Esc twice is two Esc keys, not an Alt key; Esc before a key no Alt key gives (a character
// outside ASCII) is the Esc key and then that key.
TEST_F(ConsoleKeysTest, EscBeforeWhatNoAltKeyGivesStaysEsc) {
  terminal.Type("\x1b\x1b");
  EXPECT_EQ(TakeKeys(2), (std::vector<TakenKey>{{"\x1b", false}, {"\x1b", false}}));
  terminal.Type("\x1b\xc3\xa9");
  EXPECT_EQ(TakeKeys(2), (std::vector<TakenKey>{{"\x1b", false}, {"\x82", false}}));
}

}  // namespace
}  // namespace pollwright::testing
