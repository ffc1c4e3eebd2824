// The node's socket file: private, taken over from a door that was killed, never from a live
// one, and a run directory that is not the user's own is refused.
#include "doorkit/platform/console_listener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "doorkit/platform/run_directory.h"

namespace pollwright {
namespace {

class RunDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/pollwright-listener-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    base = name;
  }
  void TearDown() override { std::filesystem::remove_all(base); }
  std::string base;
};

// A socket file as a killed door leaves it: bound, then closed without being removed.
void LeaveStaleSocket(const std::string& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(descriptor);
}

TEST_F(RunDirectoryTest, AStaleSocketIsReplacedAndALiveOneNamesItsDoor) {
  const std::string path = NodeSocketPath(base, "2");
  LeaveStaleSocket(path);
  std::string notice;
  std::unique_ptr<ConsoleListener> first = ConsoleListener::Open(base, "2", notice);
  ASSERT_TRUE(first) << notice;
  struct stat made {};
  ASSERT_EQ(stat(path.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0600u);

  std::unique_ptr<ConsoleListener> second = ConsoleListener::Open(base, "2", notice);
  EXPECT_FALSE(second);
  EXPECT_NE(notice.find("Node 2 is already served by another door (process " +
                        std::to_string(getpid()) + ")"),
            std::string::npos)
      << notice;
  EXPECT_TRUE(std::filesystem::exists(path)) << "the live door keeps its socket";

  first->Close();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(NodesWithSockets(base), std::vector<std::string>{});
}

TEST_F(RunDirectoryTest, TheRunDirectoryIsMadePrivateAndAForeignOneIsRefused) {
  const std::string made = base + "/pollwright/0123456789abcdef";
  std::string error;
  ASSERT_TRUE(PrepareRunDirectory(made, error)) << error;
  struct stat state {};
  ASSERT_EQ(stat(made.c_str(), &state), 0);
  EXPECT_EQ(state.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((base + "/pollwright").c_str(), &state), 0);
  EXPECT_EQ(state.st_mode & 0777, 0700u);

  chmod(made.c_str(), 0755);  // opened up by mistake: closed again
  ASSERT_TRUE(PrepareRunDirectory(made, error)) << error;
  ASSERT_EQ(stat(made.c_str(), &state), 0);
  EXPECT_EQ(state.st_mode & 0777, 0700u);

  const std::string link = base + "/link";
  std::filesystem::create_directory_symlink(made, link);
  EXPECT_FALSE(PrepareRunDirectory(link, error)) << "a link is not the directory itself";
  if (geteuid() == 0) {
    const std::string foreign = base + "/foreign";
    std::filesystem::create_directory(foreign);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(PrepareRunDirectory(foreign, error));
    EXPECT_NE(error.find("not a directory of this user"), std::string::npos) << error;
  }
}

// A door started with no runtime directory (a BBS daemon's environment) is found by a tool
// that has one: the tool looks in every default place of the door directory's key.
TEST_F(RunDirectoryTest, ToolsLookInEveryDefaultPlaceOfTheKey) {
  const std::string door = base + "/door";
  std::filesystem::create_directory(door);
  const ConsolePlace daemon{"", door, "", ""};
  const std::string doorsDirectory = RunDirectoryOf(daemon);
  std::string error;
  ASSERT_TRUE(PrepareRunDirectory(doorsDirectory, error)) << error;
  const ConsolePlace tool{"", door, base + "/runtime", ""};
  const std::vector<std::string> searched = RunDirectoriesToSearch(tool);
  std::filesystem::remove_all(doorsDirectory);
  ASSERT_FALSE(searched.empty());
  EXPECT_EQ(searched.front(), base + "/runtime/pollwright/" +
                                  std::filesystem::path(doorsDirectory).filename().string());
  EXPECT_NE(std::find(searched.begin(), searched.end(), doorsDirectory), searched.end());
  // A run directory named is the one place.
  EXPECT_EQ(RunDirectoriesToSearch(ConsolePlace{base, door, "", ""}),
            std::vector<std::string>{base});
}

TEST(RunDirectory, TheDefaultIsKeyedByTheDoorDirectory) {
  const std::string one = DefaultRunDirectory("/srv/bbs/doors/poll", "/run/user/1000");
  EXPECT_TRUE(one.starts_with("/run/user/1000/pollwright/")) << one;
  EXPECT_EQ(one, DefaultRunDirectory("/srv/bbs/doors/poll", "/run/user/1000"));
  EXPECT_NE(one, DefaultRunDirectory("/srv/bbs/doors/poll2", "/run/user/1000"));
  // A door in its working directory and a tool naming that directory share the key.
  const std::string here = DefaultRunDirectory("", "/run/user/1000");
  EXPECT_EQ(here, DefaultRunDirectory(std::filesystem::current_path().string(), "/run/user/1000"));
  EXPECT_EQ(here, DefaultRunDirectory(".", "/run/user/1000"));
  EXPECT_TRUE(ValidNodeName("12"));
  EXPECT_TRUE(ValidNodeName("node_3-b"));
  EXPECT_FALSE(ValidNodeName(""));
  EXPECT_FALSE(ValidNodeName("../x"));
  EXPECT_FALSE(ValidNodeName(std::string(33, '1')));
}

}  // namespace
}  // namespace pollwright
