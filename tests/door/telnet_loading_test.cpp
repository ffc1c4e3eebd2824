// The real door loads libtelnet only for a line that speaks telnet: on a plain line the running
// process never maps the library, on a telnet line it does and serves the call, and a telnet
// line whose library cannot be loaded ends the door at start-up with the library and the
// loader's reason on standard error, the line left as it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "poll_call.h"
#include "serial/telnet/telnet_library.h"
#include "support/process_readings.h"
#include "support/program_run.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

struct LineCase {
  const char* name;
  LineKind line;
  bool telnet;
};

class TelnetLoading : public ::testing::TestWithParam<LineCase> {};

TEST_P(TelnetLoading, TheLibraryIsMappedOnlyWhenTheLineSpeaksTelnet) {
  const LineCase& param = GetParam();
  DoorDirectory directory("telnet-loading");
  PreparePollDirectory(directory);
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, LineOptions(param.line, param.telnet));
  ASSERT_TRUE(call.Door().WaitForCaller("FIRST TITLE SCREEN")) << call.Door().Errors();
  const std::set<std::string> mapped = MappedFileNames(call.Door().Pid());
  ASSERT_TRUE(HasNameStartingWith(mapped, "pollwright")) << "the door's maps cannot be read";
  EXPECT_EQ(HasNameStartingWith(mapped, BuiltTelnetSoname()), param.telnet);
  // Mapped or not, the call goes on to the menu.
  ASSERT_TRUE(call.Send(" ", "SECOND TITLE SCREEN"));
  ASSERT_TRUE(call.Send(" ", kMenuDrawn));
  ASSERT_TRUE(call.Leave());
}

INSTANTIATE_TEST_SUITE_P(Lines, TelnetLoading,
                         ::testing::Values(LineCase{"SerialDevice", LineKind::SerialPty, false},
                                           LineCase{"PlainSocket", LineKind::Socket, false},
                                           LineCase{"TelnetSocket", LineKind::Socket, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The library file the loader finds for the SONAME the door was built against.
std::filesystem::path TelnetLibraryFile() {
  std::string error;
  if (BuiltTelnetLibrary(error) == nullptr) return {};
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(BuiltTelnetSoname(), path) != std::string::npos)
      return line.substr(path);
  }
  return {};
}

// Mounts /dev/null over the file $1, then runs the rest of the command line.
constexpr const char* kEmptyLibraryThenRun =
    "mount --bind /dev/null \"$1\" && shift && exec \"$@\"";

// The door runs in a mount namespace of its own in which the library's file is empty (/dev/null
// mounted over it): the loader finds the library and cannot load it. Needs the right to make
// such a namespace (root).
TEST(TelnetLoadingFails, TheDoorEndsAtStartUpNamingTheLibraryAndTheReason) {
  const std::filesystem::path library = TelnetLibraryFile();
  ASSERT_FALSE(library.empty()) << "libtelnet is not mapped in the test";
  const ProgramResult probe =
      RunProgram({"unshare", "--mount", "mount", "--bind", "/dev/null", library.string()});
  if (probe.exitStatus != 0) GTEST_SKIP() << "no mount namespace here: " << Describe(probe);

  DoorDirectory directory("telnet-unloadable");
  PreparePollDirectory(directory);
  DoorOptions options = LineOptions(LineKind::Socket, true);
  options.wrapper = {"unshare", "--mount",       "sh", "-c", kEmptyLibraryThenRun,
                     "sh",      library.string()};
  PollCall call(directory, "JANE DOE", "DOOR.SYS", true, options);
  const std::optional<int> status = call.Door().WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << call.Door().Errors();
  EXPECT_EQ(*status, 0);
  const std::string errors = call.Door().Errors();
  EXPECT_NE(
      errors.find("Cannot speak telnet on the caller's line POLLWRIGHT_LINE_FD=3: cannot load " +
                  std::string(BuiltTelnetSoname()) + ": "),
      std::string::npos)
      << errors;
  EXPECT_NE(errors.find("file too short"), std::string::npos) << "the loader's reason: " << errors;
  EXPECT_EQ(call.Door().CallerCommands(), "") << "no telnet on a line that cannot speak it";
}

}  // namespace
}  // namespace pollwright::testing
