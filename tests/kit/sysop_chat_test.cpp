// Sysop chat: the typists' colours, the editing keys, who may end it, the word wrap at the
// end of the line, and that the time limit (not the inactivity limit) holds while it runs.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace pollwright::testing {
namespace {

// Plays scripted typing into the sysop chat and compares the exact bytes the caller and the local
// screen receive. RunChat hangs the steps on the fake waiter, so each wait of the door releases
// the next keys. Chat then cuts the fixed opening and closing texts from both records, which
// leaves just what the typing produced. A script has to end with the sysop's ESC, because the
// caller's ESC is ignored and the chat would go on waiting.
const std::string kCyan = "\x1b[36m";     // the sysop's colour
const std::string kMagenta = "\x1b[35m";  // the caller's colour
const std::string kRubout = "\b \b";

// Port 2 with a driver present gives the session a line, so the caller's side can be read from
// `line.sent`.
void StartRemote(KitSession& s) {
  s.caller.ComPort = "2";
  s.fakes.lines.driverPresent = true;
  ASSERT_EQ(s.Start(), std::nullopt);
}

using Step = std::function<void(KitSession&)>;

// The keys are captured by value, since the step runs at a later wait, when the argument is gone.
Step Sysop(std::string keys) {
  return [keys](KitSession& s) { s.fakes.keyboard.Type(keys); };
}
Step Caller(std::string bytes) {
  return [bytes](KitSession& s) { s.fakes.line.Type(bytes); };
}
// Queues input from both sides before the same pass, which shows in what order the door takes
// them.
Step Both(Step first, Step second) {
  return [first, second](KitSession& s) {
    first(s);
    second(s);
  };
}

// Each step happens at one wait of the door. The chat waits only in a pass in which nobody
// typed, so the keys of one step are all taken before the next step comes.
void RunChat(KitSession& s, std::vector<Step> script, const std::function<void()>& start) {
  std::deque<Step> steps(script.begin(), script.end());
  s.fakes.waiter.onWait = [&] {
    // An exhausted script would leave the chat waiting for ever, so the failure is recorded and an
    // ESC is typed to get out.
    if (steps.empty()) {
      ADD_FAILURE() << "the chat is still running after the last step";
      s.fakes.keyboard.Type("\x1b");
      return;
    }
    // The step is copied, as pop_front() destroys the element in the queue before the step runs.
    const Step step = steps.front();
    steps.pop_front();
    step(s);
  };
  start();
  // The hook refers to `steps` and `s`, so it is taken off before `steps` goes out of scope.
  s.fakes.waiter.onWait = nullptr;
}

// What was shown between the start of the chat and its end.
std::string Between(const std::string& all, const std::string& head, const std::string& tail) {
  EXPECT_EQ(all.substr(0, head.size()), head);
  EXPECT_GE(all.size(), head.size() + tail.size());
  // A failed EXPECT does not stop the function; without this return the unsigned subtraction below
  // would wrap round.
  if (all.size() < head.size() + tail.size()) return all;
  EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
  return all.substr(head.size(), all.size() - head.size() - tail.size());
}

struct ChatView {
  std::string caller;
  std::string local;
};

// Needs a started session, as Start() fills in `texts`. The two sides open differently: the hint
// text goes to the local screen and is not sent to the caller.
ChatView Chat(KitSession& s, std::vector<Step> script) {
  RunChat(s, std::move(script), [&] { s.door.DoorChat(); });
  const DoorText& t = *s.texts;
  const std::string end = t[TextEntry::ChatEndText] + "\r\n";
  return {
      Between(s.fakes.line.sent,
              t[TextEntry::ChatStartText] + "\r\n" + t[TextEntry::ChatGreetingText] + "\r\n", end),
      Between(s.sink.bytes,
              t[TextEntry::ChatStartText] + "\r\n" + t[TextEntry::ChatHintText] +
                  t[TextEntry::ChatGreetingText] + "\r\n",
              end)};
}

TEST(DoorChat, AltCStartsItAndEachTypistGetsTheirColour) {
  KitSession s;
  StartRemote(s);
  s.fakes.keyboard.TypeAlt(46);
  std::int16_t inChatMeanwhile = 0;
  RunChat(s,
          {Sysop("ab"), Caller("c"),
           [&](KitSession& session) {
             // Read from inside a step, because the entry is back at 0 once the chat has ended.
             inChatMeanwhile = session.door.KitSettings()[SettingEntry::InChat];
             session.fakes.keyboard.Type("\x1b");
           }},
          [&] { s.door.DoorSysopKeys(); });
  const DoorText& t = *s.texts;
  // The caller typed last, so the sysop's colour is set again before the end text.
  EXPECT_EQ(s.fakes.line.sent, t[TextEntry::ChatStartText] + "\r\n" +
                                   t[TextEntry::ChatGreetingText] + "\r\n" + kCyan + "ab" +
                                   kMagenta + "c" + kCyan + t[TextEntry::ChatEndText] + "\r\n");
  EXPECT_EQ(inChatMeanwhile, 1);
  EXPECT_EQ(s.door.KitSettings()[SettingEntry::InChat], 0);
}

TEST(DoorChat, TypingEditingAndWrapping) {
  const std::string a75(75, 'a'), a79(79, 'a'), a80(80, 'a');
  struct Case {
    const char* name;
    std::vector<Step> script;  // the sysop's ESC that ends the chat comes after these
    std::string shown;         // on both screens between the chat's start and end texts
  };
  // In the wrap cases 75 letters, a space and "bcd" fill 79 columns, and the "e" would be the
  // 80th. The three letters already shown are rubbed out and the whole word starts the next line.
  // A space in column 80 is replaced by the line break, and a line without a space has no word to
  // move, so no break is sent.
  const Case cases[] = {
      {"caller's ESC is ignored", {Caller("\x1b"), Caller("d")}, kMagenta + "d" + kCyan},
      {"BS on an empty line", {Sysop("\b")}, kCyan},
      {"BS", {Sysop("ab\b")}, kCyan + "ab" + kRubout},
      {"CR starts a new line", {Sysop("ab\rc")}, kCyan + "ab\r\nc"},
      {"extended key",
       {[](KitSession& s) { s.fakes.keyboard.TypeExtended(72); }, Sysop("x")},
       kCyan + "x"},
      {"keys with Alt never reach the line",
       {[](KitSession& s) {
          s.fakes.keyboard.TypeAlt(46);  // Alt-C: already chatting
          s.fakes.keyboard.keys.push_back({"a", true});
        },
        Sysop("q")},
       kCyan + "q"},
      {"both type in one pass",
       {Both(Sysop("s"), Caller("c"))},
       kCyan + "s" + kMagenta + "c" + kCyan},
      {"80th character mid-word moves the word",
       {Sysop(a75 + " bcde" + "f")},
       kCyan + a75 + " bcd" + kRubout + kRubout + kRubout + "\r\nbcde" + "f"},
      {"space as 80th character", {Sysop(a79 + " z")}, kCyan + a79 + "\r\nz"},
      {"80 characters without a space", {Sysop(a80 + "x y")}, kCyan + a80 + "x y"},
      {"the caller's line wraps too",
       {Caller(a75 + " bcde")},
       kMagenta + a75 + " bcd" + kRubout + kRubout + kRubout + "\r\nbcde" + kCyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitSession s;
    StartRemote(s);
    std::vector<Step> script = c.script;
    script.push_back(Sysop("\x1b"));
    const ChatView view = Chat(s, script);
    EXPECT_EQ(view.caller, c.shown);
    EXPECT_EQ(view.local, c.shown);
    // First and last occurrence coincide, so the start text was sent once: Alt-C during a chat
    // does not start another.
    EXPECT_EQ(s.fakes.line.sent.find((*s.texts)[TextEntry::ChatStartText]),
              s.fakes.line.sent.rfind((*s.texts)[TextEntry::ChatStartText]));
  }
}

TEST(DoorChat, TheTimeLimitHoldsWhileNobodyTypesButTheInactivityLimitDoesNot) {
  KitSession s;
  s.caller.MinutesLeft = "3";
  StartRemote(s);
  EXPECT_EQ(ExitCodeOf([&] { s.door.DoorChat(); }), 0);
  const DoorText& t = *s.texts;
  EXPECT_NE(s.fakes.line.sent.find(t[TextEntry::TimeExceededText]), std::string::npos);
  EXPECT_EQ(s.fakes.line.sent.find(t[TextEntry::IdleWarningText]), std::string::npos);
  // 3 minutes are 180 seconds; 179 * 18 = 3222 waits allow for the last second being counted as
  // already begun.
  EXPECT_GE(s.fakes.waiter.waits, 179 * static_cast<long>(KitSession::kTicksPerSecond));
}

TEST(DoorChat, AMegabyteOfNoiseFromTheCallerLeavesTheChatWorking) {
  KitSession s;
  StartRemote(s);
  // The fixed seed repeats the same noise in each run, so a failure can be reproduced.
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(byte(random));
  // Both ends of the byte range are put in by hand, whatever the generator yields.
  noise[0] = '\0';
  noise[1] = '\xff';
  RunChat(s, {Caller(noise), Sysop("\x1b")}, [&] { s.door.DoorChat(); });
  // The noise must be used up before the ESC step, which comes at a later wait.
  EXPECT_TRUE(s.fakes.line.incoming.empty());
  const std::string end = (*s.texts)[TextEntry::ChatEndText] + "\r\n";
  ASSERT_GE(s.fakes.line.sent.size(), end.size());
  EXPECT_EQ(s.fakes.line.sent.substr(s.fakes.line.sent.size() - end.size()), end);
  EXPECT_EQ(s.door.KitSettings()[SettingEntry::InChat], 0);
}

}  // namespace
}  // namespace pollwright::testing
