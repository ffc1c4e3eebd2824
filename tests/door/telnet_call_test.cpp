// The real door on a line that speaks telnet, behind the byte streams Debian's telnet client
// was recorded sending (tests/door/fixtures, made by scripts/record-telnet-client.py): the
// client's negotiation is never taken as keys, both title screens are shown, each key counts
// once, 0xFF in a screen file and in a topic reaches the client as one 0xFF, and the door's
// requests are made once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

using namespace std::string_literals;

const std::string kOpening = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00"s;
const std::filesystem::path kFixtures =
    std::filesystem::path(POLLWRIGHT_SOURCE_DIR) / "tests" / "door" / "fixtures";

// What the client sent, each piece as one read of the server's: at connect, and as keys were
// typed ("x", "y", "z", Enter).
struct ClientRecording {
  std::vector<std::string> atConnect;
  std::vector<std::string> keys;
};

ClientRecording LoadRecording(const std::string& name) {
  std::ifstream in(kFixtures / name);
  ClientRecording recording;
  std::vector<std::string>* section = &recording.atConnect;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# keys", 0) == 0) section = &recording.keys;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream hex(line);
    std::string piece;
    for (unsigned value = 0; hex >> std::hex >> value;) piece.push_back(static_cast<char>(value));
    section->push_back(piece);
  }
  return recording;
}

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// A poll whose first title screen holds the bytes FF FB 01 (as text: they read as the command
// WILL ECHO when not doubled) and whose one topic holds a 0xFF glyph.
const DoorDirectory& WithFFBytes(const DoorDirectory& directory) {
  PreparePollDirectory(directory);
  directory.Write("title.dat", "\x1b[1;36mFIRST TITLE SCREEN [\xff\xfb\x01]\r\n\x1a");
  directory.Write("TOPICS.DAT", TopicBytes("Sam Seed", "Price \xff 5", {"Yes", "No"}));
  return directory;
}

class ReplayedClient : public ::testing::TestWithParam<const char*> {
 protected:
  ReplayedClient()
      : directory_("telnet-replay"),
        call_(WithFFBytes(directory_), "JANE DOE", "DOOR.SYS", true,
              LineOptions(LineKind::Socket, true)) {}
  DoorDirectory directory_;
  PollCall call_;
};

TEST_P(ReplayedClient, ReachesEveryScreenWithEachKeyOnceAndFFWhole) {
  const ClientRecording client = LoadRecording(GetParam());
  DoorProcess& door = call_.Door();
  ASSERT_TRUE(door.WaitForCaller("FIRST TITLE SCREEN")) << door.Errors();
  ASSERT_TRUE(door.WaitFor([&] { return door.CallerCommands().size() >= kOpening.size(); }));
  EXPECT_EQ(door.CallerCommands(), kOpening);

  for (const std::string& piece : client.atConnect) door.CallerTypes(piece);
  if (!client.atConnect.empty()) {
    // The door has read the client's offers once it answers them: terminal type and window size
    // taken (and the type asked for), the rest refused.
    const std::string answers = "\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0\xff\xfd\x1f"s;
    ASSERT_TRUE(door.WaitFor([&] {
      return door.CallerCommands().find(answers) != std::string::npos;
    })) << door.CallerCommands().size();
  }
  EXPECT_FALSE(door.Caller().Contains("SECOND TITLE SCREEN")) << "a command was taken as a key";
  EXPECT_NE(door.CallerBytes().find("[\xff\xff\xfb\x01]"), std::string::npos) << "doubled";
  EXPECT_NE(door.CallerText().find("SCREEN [\xff\xfb\x01]"), std::string::npos) << "one 0xFF";

  ASSERT_TRUE(call_.Send(" ", "SECOND TITLE SCREEN"));
  ASSERT_TRUE(call_.Send(" ", kMenuDrawn));
  ASSERT_TRUE(call_.Send("L", "Press a key..."));
  EXPECT_NE(door.CallerBytes().find("Price \xff\xff 5"), std::string::npos) << "doubled";
  EXPECT_NE(door.CallerText().find("Price \xff 5"), std::string::npos) << "one 0xFF";
  ASSERT_TRUE(call_.Send(" ", kMenuDrawn));

  ASSERT_TRUE(call_.Send("A", "Add a new topic?"));
  ASSERT_TRUE(call_.Send("Y", "Enter your topic:"));
  const std::size_t typed = call_.BytesSoFar();
  for (const std::string& piece : client.keys) door.CallerTypes(piece);
  ASSERT_TRUE(call_.Received(typed, "Choice 1:"));
  EXPECT_EQ(Count(call_.BytesSince(typed), "xyz"), 1u) << "each key echoed once";
  ASSERT_TRUE(call_.Send("Yes\r", "Choice 2:"));
  ASSERT_TRUE(call_.Send("\r", "Are You Sure?"));
  ASSERT_TRUE(call_.Send("Y", kMenuDrawn));
  EXPECT_EQ(directory_.Read("TOPICS.DAT").substr(455 + 30, 65), Padded("xyz", 65));
  ASSERT_TRUE(call_.Leave());
  EXPECT_EQ(Count(door.CallerCommands(), "\xff\xfb\x01"), 1u) << "WILL ECHO asked once";
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayedClient,
                         ::testing::Values("telnet-client-character.hex", "telnet-client-line.hex"),
                         [](const auto& instance) {
                           return std::string(instance.param).find("line") != std::string::npos
                                      ? "LineMode"
                                      : "CharacterMode";
                         });

}  // namespace
}  // namespace pollwright::testing
