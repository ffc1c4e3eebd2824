// The manual page: rendered by man without a warning and within 80 columns, every setting
// the program reads documented on it, and the README's copy of its shared sections kept equal
// to the source (the check itself shown to catch a difference).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "install/installed_tree.h"
#include "install/read_file.h"
#include "support/door_process.h"
#include "support/program_run.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

// Runs the tools a reader or builder would run and checks what they print. One half renders the
// compressed page of an installed tree with man and searches the text; the other runs the
// project's Python script on a README, comparing it with the page's Markdown source. The root of
// the source tree, held here, supplies the program sources, that Markdown and the README.
const fs::path kSource = POLLWRIGHT_SOURCE_DIR;

// Formats the given file itself (-l) instead of searching the man path. The environment fixes the
// width whatever terminal runs the tests, and cat as pager keeps man from waiting for a key.
// Warnings arrive in the result's errors, apart from the page text.
ProgramResult RenderedPage(const fs::path& page) {
  return RunProgram({"man", "--warnings=all", "-E", "UTF-8", "-l", page.string()}, {},
                    {"MANWIDTH=80", "LANG=C.UTF-8", "MANPAGER=cat", "PAGER=cat"});
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). An é is C3 A9: C3 counts and
// A9 does not, so it measures one, where size() would give two and fail lines that fit.
std::size_t CodePoints(const std::string& line) {
  std::size_t count = 0;
  for (unsigned char c : line) count += (c & 0xC0) != 0x80;
  return count;
}

TEST(ManualPage, RendersWithoutWarningsWithinEightyColumns) {
  for (const InstalledTree& tree : InstalledTrees()) {
    const ProgramResult result = RenderedPage(tree.ManualPage());
    ASSERT_EQ(result.exitStatus, 0) << tree.name << ": " << Describe(result);
    EXPECT_EQ(result.errors, "") << tree.name;
    EXPECT_NE(result.output.find("POLLWRIGHT(1)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("pollwright " POLLWRIGHT_VERSION), std::string::npos);
    for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "COMMANDS", "ENVIRONMENT", "FILES",
                                "EXIT STATUS", "SIGNALS", "EXAMPLES"}) {
      // The line ends on both sides accept a heading only as a whole unindented line, so the word
      // FILES within a paragraph does not count.
      EXPECT_NE(result.output.find(std::string("\n") + section + "\n"), std::string::npos)
          << section;
    }
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(CodePoints(line), 80u) << line;
  }
}

// Every POLLWRIGHT_ variable named in the program's sources is on the page.
TEST(ManualPage, DocumentsEveryVariableTheProgramReads) {
  const std::string rendered = RenderedPage(InstalledTrees().front().ManualPage()).output;
  // The opening quote restricts matches to the start of string literals, which passes over macros
  // such as POLLWRIGHT_VERSION.
  const std::regex variable("\"(POLLWRIGHT_[A-Z_]*[A-Z])");  // POLLWRIGHT_COM2: POLLWRIGHT_COM<n>
  std::set<std::string> named;
  for (const char* folder : {"app", "doorkit", "serial"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string text = ReadTextFile(entry.path());
      for (std::sregex_iterator m(text.begin(), text.end(), variable), end; m != end; ++m) {
        named.insert((*m)[1]);
      }
    }
  }
  // With nothing collected the loop below would pass without checking a name.
  ASSERT_FALSE(named.empty());
  for (const std::string& name : named) {
    EXPECT_NE(rendered.find(name), std::string::npos) << name << " is not on the manual page";
  }
}

ProgramResult ReadmeCopy(const fs::path& readme, const std::string& how) {
  std::vector<std::string> arguments{"python3", (kSource / "scripts/man_page.py").string(),
                                     "readme", (kSource / "docs/pollwright.1.md").string(),
                                     readme.string()};
  // An empty argument is left out rather than passed on, and the script then rewrites the README;
  // hence the scratch copy in the test below.
  if (!how.empty()) arguments.push_back(how);
  return RunProgram(arguments);
}

TEST(ManualPage, TheReadmeHoldsItsSharedSectionsUnchanged) {
  const ProgramResult result = ReadmeCopy(kSource / "README.md", "--check");
  EXPECT_EQ(result.exitStatus, 0) << Describe(result);
}

// A README brought up to date by the script, then one option renamed in its copy only.
TEST(ManualPage, TheReadmeCheckNamesTheFirstLineThatDiffers) {
  DoorDirectory scratch("readme-check");
  scratch.Write("README.md", ReadTextFile(kSource / "README.md"));
  const fs::path readme = scratch.Path() / "README.md";
  ASSERT_EQ(ReadmeCopy(readme, "").exitStatus, 0);
  ASSERT_EQ(ReadmeCopy(readme, "--check").exitStatus, 0);
  std::string text = ReadTextFile(readme);
  // Searching from the marker hits the option in the shared copy, not an earlier mention. A
  // missing marker gives npos here too, which the assertion catches.
  const std::size_t option = text.find("`--telnet`:", text.find("<!-- settings: begin"));
  ASSERT_NE(option, std::string::npos);
  // Ten characters are --telnet with its two backquotes; the colon stays.
  text.replace(option, 10, "`--telnets`");
  scratch.Write("README.md", text);

  const ProgramResult result = ReadmeCopy(readme, "--check");
  EXPECT_EQ(result.exitStatus, 1) << Describe(result);
  // Python also exits with 1 on an uncaught exception, so the status alone would not prove that
  // the difference was found.
  EXPECT_NE(result.errors.find("--telnets"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace pollwright::testing
