// The data files' permissions follow the umask the BBS starts the door with: a new vote file
// made under a closed umask (077, as some BBS software runs its doors), one open to a group,
// and the usual one.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

mode_t ModeOf(const DoorDirectory& directory, const std::string& name) {
  struct stat info {};
  if (stat((directory.Path() / name).c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

TEST(DataFileMode, NewFilesTakeTheModeTheUmaskLeaves) {
  const struct {
    const char* umask;
    mode_t mode;
  } cases[] = {{"077", 0600}, {"007", 0660}, {"022", 0644}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("umask ") + c.umask);
    DoorDirectory directory("data-file-mode");
    PreparePollDirectory(directory);
    directory.Write("TOPICS.DAT", NumberedTopics(1));
    DoorOptions options;
    // The shell sets the umask and runs the door, which comes after the script as "$0".
    options.wrapper = {"sh", "-c", std::string("umask ") + c.umask + "; exec \"$0\""};
    PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);
    ASSERT_TRUE(call.ReachMenu());
    ASSERT_TRUE(call.Send("V", "Which Topic?"));
    ASSERT_TRUE(call.Send("1\r", "Selection:"));
    ASSERT_TRUE(call.Send("2", ", are you sure?"));
    ASSERT_TRUE(call.Send("Y", "Vote on Another?"));
    EXPECT_EQ(ModeOf(directory, "topic1.dat"), c.mode);
    ASSERT_TRUE(call.Send("N", kMenuDrawn));
    EXPECT_TRUE(call.Leave());
  }
}

}  // namespace
}  // namespace pollwright::testing
