// The Debian package as `cpack` makes it: named for the project's version and the machine's
// architecture, its dependencies found from the binary and the library it loads, every file
// under /usr.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

std::string OutputOf(const std::vector<std::string>& arguments) {
  const ProgramResult result = RunProgram(arguments);
  if (result.exitStatus != 0) ADD_FAILURE() << arguments[0] << ": " << Describe(result);
  return result.output;
}

std::string Architecture() {
  std::string text = OutputOf({"dpkg", "--print-architecture"});
  return text.substr(0, text.find('\n'));
}

fs::path PackageFile() {
  return fs::path(POLLWRIGHT_PACKAGE_DIR) /
         ("pollwright_" POLLWRIGHT_VERSION "_" + Architecture() + ".deb");
}

std::string Field(const std::string& name) {
  std::string value = OutputOf({"dpkg-deb", "--field", PackageFile().string(), name});
  return value.substr(0, value.find('\n'));
}

TEST(Package, IsNamedAndLabelledForThisVersionAndArchitecture) {
  ASSERT_TRUE(fs::is_regular_file(PackageFile())) << PackageFile();
  EXPECT_EQ(Field("Package"), "pollwright");
  EXPECT_EQ(Field("Version"), POLLWRIGHT_VERSION);
  EXPECT_EQ(Field("Architecture"), Architecture());
  EXPECT_FALSE(Field("Maintainer").empty());
  EXPECT_FALSE(Field("Description").empty());
}

// The libraries the binary and its console module link, and only those: the C library and
// ncursesw (the module's) always; the C++ run-time only when it is not linked in.
TEST(Package, DependsOnWhatTheBinaryLinks) {
  const std::string depends = Field("Depends");
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libncursesw6"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libgtest"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libvterm"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libstdc++6") == std::string::npos, POLLWRIGHT_STATIC_RUNTIME == 1)
      << depends;
}

// The program loads libtelnet itself rather than linking it, so the package names it: the
// package the system's copy of the library belongs to, as dpkg knows it.
TEST(Package, DependsOnThePackageOfTheTelnetLibraryItLoads) {
  void* library = dlopen(POLLWRIGHT_TELNET_SONAME, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0) << dlerror();
  const fs::path file = fs::canonical(map->l_name);
  dlclose(library);
  const std::string owner = OutputOf({"dpkg-query", "--search", file.string()});
  const std::string package = owner.substr(0, owner.find_first_of(":\n"));
  ASSERT_FALSE(package.empty()) << file;

  std::istringstream depends(Field("Depends"));
  std::vector<std::string> names;
  for (std::string item; std::getline(depends >> std::ws, item, ',');) {
    names.push_back(item.substr(0, item.find(' ')));
  }
  EXPECT_NE(std::find(names.begin(), names.end(), package), names.end())
      << package << " not in " << Field("Depends");
}

TEST(Package, HoldsEveryFileUnderUsrAndNothingOfTheBuild) {
  std::istringstream listing(OutputOf({"dpkg-deb", "--contents", PackageFile().string()}));
  std::string line;
  bool program = false;
  while (std::getline(listing, line)) {
    const std::string path = line.substr(line.find("./"));
    EXPECT_TRUE(path == "./" || path.starts_with("./usr/")) << path;
    EXPECT_EQ(path.find("/usr/local"), std::string::npos) << path;
    EXPECT_FALSE(path.ends_with(".a") || path.find("_tests") != std::string::npos) << path;
    if (path == "./usr/bin/pollwright") program = line.starts_with("-rwxr-xr-x");
  }
  EXPECT_TRUE(program) << "no executable ./usr/bin/pollwright";
}

// Debian's rules for a package, as lintian checks them: a copyright file, a changelog, the
// manual page, the permissions. The maintainer's address is the builder's own setting
// (POLLWRIGHT_MAINTAINER), a placeholder in a developer's build, so that check is left out.
TEST(Package, PassesLintianWithoutErrors) {
  const ProgramResult result =
      RunProgram({"lintian", "--suppress-tags", "bogus-mail-host,bogus-mail-host-in-debian-changelog",
                  PackageFile().string()},
                 {}, {}, std::chrono::seconds(60));
  EXPECT_EQ(result.exitStatus, 0) << result.output << Describe(result);
}

// The changelog's newest entry is this version, so a version raised in CMakeLists.txt
// without a changelog entry to go with it fails here.
TEST(Package, ChangelogOpensWithThisVersion) {
  const fs::path changelog =
      fs::path(POLLWRIGHT_PACKAGE_ROOT) / "usr/share/doc/pollwright/changelog.gz";
  const std::string text = OutputOf({"gzip", "-dc", changelog.string()});
  EXPECT_EQ(text.substr(0, text.find(';')),
            "pollwright (" POLLWRIGHT_VERSION ") unstable")
      << text;
  EXPECT_TRUE(fs::is_regular_file(fs::path(POLLWRIGHT_PACKAGE_ROOT) /
                                  "usr/share/doc/pollwright/copyright"));
}

}  // namespace
}  // namespace pollwright::testing
