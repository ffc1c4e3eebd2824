// Every door command line in the BBS guides (docs/*.md) is read by the real door: each is
// taken out of its guide as the BBS would run it (a Command Line field, ENiGMA's cmd and args,
// a systemd ExecStart, an inetd line, a socat EXEC, a doors.ini command with the node and the
// socket appended), its specifiers filled in as the BBS fills them, and run with a drop file
// that is not there. A door that has read its command line says that drop file is missing
// and ends with status 0; a renamed or mistyped option ends with status 2 instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install/read_file.h"
#include "support/door_process.h"
#include "support/program_run.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// What each BBS puts in place of its specifiers and what the test puts in place of the
// guide's paths: "{DROP}" is a scratch directory that holds no drop file, "{DOOR}" the
// scratch door directory.
struct Guide {
  std::string file;
  std::vector<std::pair<std::string, std::string>> fills;
  // The BBS runs the door's command path alone with NODE SOCKET appended; the guide's
  // pollcfg.dat, in the directory of that path, names the drop file. "{DROP}" then stands for
  // the BBS's own directory.
  bool appendsNodeSocket = false;
};

const std::vector<Guide> kGuides = {
    {"synchronet.md", {{"%N", "{DROP}/"}, {"%#", "1"}, {"%H", "9"}}},
    {"mystic.md", {{"%P", "{DROP}/"}, {"%N", "1"}, {"/mystic/doors/pollwright", "{DOOR}"}}},
    {"enigma.md",
     {{"{dropFilePath}", "{DROP}/door32.sys"}, {"{node}", "1"}, {"{srvPort}", "4242"}}},
    {"wwiv.md", {{"%E", "{DROP}/door32.sys"}, {"%N", "1"}, {"/wwiv/doors/pollwright", "{DOOR}"}}},
    {"talisman.md", {{"/opt/talisman", "{DROP}"}}, true},
    {"magicka.md", {{"/opt/magicka", "{DROP}"}}, true},
    {"telnet-service.md",
     {{"/usr/share/pollwright/guest/DOOR32.SYS", "{DROP}/DOOR32.SYS"}, {"/srv/polls", "{DOOR}"}}},
};

void PrintTo(const Guide& guide, std::ostream* out) { *out << guide.file; }

// A command line split into words as a shell would: blanks separate, quotes group.
Words SplitWords(const std::string& line) {
  Words words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The door's own command of a line that runs it under socat: the EXEC address.
Words DoorCommandOf(Words words) {
  if (words.empty() || words[0] != "socat") return words;
  for (const std::string& word : words) {
    if (word.starts_with("EXEC:")) return SplitWords(word.substr(5));
  }
  return {};
}

struct Block {
  std::string kind;  // the fence's info string
  std::vector<std::string> lines;
};

std::vector<Block> FencedBlocks(const std::string& text) {
  std::vector<Block> blocks;
  std::istringstream in(text);
  std::string line;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    if (line.starts_with("```")) {
      if (open != nullptr) {
        open = nullptr;
      } else {
        blocks.push_back({line.substr(3), {}});
        open = &blocks.back();
      }
    } else if (open != nullptr) {
      open->lines.push_back(line);
    }
  }
  return blocks;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// ENiGMA's door entry: every `args` line with the `cmd` above it.
void HjsonCommands(const Block& block, std::string& cmd, std::vector<Words>& commands) {
  const std::regex quoted("\"([^\"]*)\"");
  for (const std::string& raw : block.lines) {
    const std::string line = Trimmed(raw);
    if (line.starts_with("cmd:")) cmd = Trimmed(line.substr(4));
    if (!line.starts_with("args:")) continue;
    Words words{cmd};
    for (std::sregex_iterator m(line.begin(), line.end(), quoted), end; m != end; ++m) {
      words.push_back((*m)[1]);
    }
    commands.push_back(words);
  }
}

// The door's command lines in a guide, each as the BBS would run it.
std::vector<Words> CommandLines(const std::string& text) {
  std::vector<Words> commands;
  std::string cmd;
  for (const Block& block : FencedBlocks(text)) {
    for (const std::string& line : block.lines) {
      if (block.kind == "command" && !line.empty()) {
        commands.push_back(DoorCommandOf(SplitWords(line)));
      } else if (block.kind == "ini" && line.starts_with("ExecStart=")) {
        commands.push_back(SplitWords(line.substr(10)));
      } else if (block.kind == "ini" && line.starts_with("command = ")) {
        commands.push_back(SplitWords(line.substr(10)));  // a doors.ini entry
      } else if (block.kind == "inetd" && !line.empty()) {
        const Words fields = SplitWords(line);  // service socket protocol wait user program argv
        if (fields.size() < 7) continue;
        Words words{fields[5]};
        words.insert(words.end(), fields.begin() + 7, fields.end());
        commands.push_back(words);
      }
    }
    if (block.kind == "hjson") HjsonCommands(block, cmd, commands);
  }
  return commands;
}

std::string Filled(std::string word, const Guide& guide, const fs::path& door,
                   const fs::path& drop) {
  for (auto [from, to] : guide.fills) {
    to = std::regex_replace(to, std::regex("\\{DROP\\}"), drop.string());
    to = std::regex_replace(to, std::regex("\\{DOOR\\}"), door.string());
    for (std::size_t at = word.find(from); at != std::string::npos;
         at = word.find(from, at + to.size())) {
      word.replace(at, from.size(), to);
    }
  }
  return word;
}

// The door run as the BBS runs it, in a door directory of its own, with no console.
ProgramResult RunDoor(const std::vector<std::string>& arguments, const DoorDirectory& door) {
  std::vector<std::string> argv{POLLWRIGHT_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, door.Path(), {"POLLWRIGHT_CONSOLE=none"}, std::chrono::seconds(10));
}

// One command line of a guide, filled in: read by the door, which then finds the scratch
// drop file missing.
void ExpectReadByTheDoor(const Guide& guide, const Words& command) {
  ASSERT_FALSE(command.empty());
  EXPECT_TRUE(command[0].ends_with("/pollwright")) << command[0];
  DoorDirectory door("guide-door");
  DoorDirectory drop("guide-drop");
  // Were the command line not read, this is the drop file the door would look for.
  door.WriteConfig("SYSOP", "Welcome", (door.Path() / "not-this/DOOR32.SYS").string());
  std::vector<std::string> arguments;
  std::string shown;
  for (std::size_t i = 1; i < command.size(); ++i) {
    arguments.push_back(Filled(command[i], guide, door.Path(), drop.Path()));
    shown += " " + arguments.back();
  }
  const ProgramResult result = RunDoor(arguments, door);
  EXPECT_EQ(result.exitStatus, 0) << guide.file << ":" << shown << "\n" << Describe(result);
  EXPECT_NE(result.errors.find(drop.Path().string()), std::string::npos)
      << guide.file << ":" << shown << "\n"
      << Describe(result);
}

// The lines of the guide's pollcfg.dat, and the link its commands make ("ln -s TARGET LINK").
struct HostSetUp {
  std::vector<std::string> config;
  std::string link;
};

HostSetUp HostSetUpOf(const std::string& text) {
  HostSetUp setUp;
  for (const Block& block : FencedBlocks(text)) {
    if (block.kind == "pollcfg.dat") setUp.config = block.lines;
    for (const std::string& line : block.lines) {
      if (block.kind.empty() && line.starts_with("ln -s ")) setUp.link = SplitWords(line).back();
    }
  }
  return setUp;
}

// A doors.ini command, run as such a BBS runs it: the path alone with NODE SOCKET appended and
// the caller's socket open at SOCKET, in a working directory of the BBS's. The door directory
// is the one the guide links the program into, with the guide's pollcfg.dat; its drop file,
// the node's under the BBS's directory, is not there.
void ExpectRunAsTheBbsRunsIt(const Guide& guide, const Words& command, const HostSetUp& setUp) {
  ASSERT_EQ(command.size(), 1u) << "such a BBS runs a program path alone";
  EXPECT_EQ(setUp.link, command[0]) << "the command is the link the guide makes";
  ASSERT_EQ(setUp.config.size(), 3u) << guide.file << " gives no pollcfg.dat";
  DoorDirectory bbs("guide-bbs");
  const fs::path link = Filled(command[0], guide, {}, bbs.Path());
  fs::create_directories(link.parent_path());
  fs::create_symlink(POLLWRIGHT_BINARY, link);
  std::ofstream(link.parent_path() / "pollcfg.dat")
      << setUp.config[0] << "\r\n"
      << setUp.config[1] << "\r\n"
      << Filled(setUp.config[2], guide, {}, bbs.Path()) << "\r\n";
  DoorDirectory runs("guide-bbs-cwd");
  DoorOptions options;
  options.line = LineKind::Socket;
  options.socketNamed = false;
  options.socketDescriptor = 11;
  options.consoleUnset = true;
  options.program = link.string();
  options.arguments = {"2", "11"};
  options.startIn = runs.Path();
  DoorProcess door(runs, options);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Errors();
  EXPECT_NE(door.Errors().find((bbs.Path() / "node2/door32.sys").string() + ": not found"),
            std::string::npos)
      << guide.file << ": " << link << " 2 11\n"
      << door.Errors();
}

class GuideCommandLines : public ::testing::TestWithParam<Guide> {};

TEST_P(GuideCommandLines, AreReadByTheDoor) {
  const Guide& guide = GetParam();
  const std::string text = ReadTextFile(fs::path(POLLWRIGHT_SOURCE_DIR) / "docs" / guide.file);
  const std::vector<Words> commands = CommandLines(text);
  ASSERT_FALSE(commands.empty()) << guide.file << " gives no command line";
  if (guide.appendsNodeSocket) {
    for (const Words& command : commands) {
      ExpectRunAsTheBbsRunsIt(guide, command, HostSetUpOf(text));
    }
    return;
  }
  for (const Words& command : commands) {
    std::string line;
    for (const std::string& word : command) line += (line.empty() ? "" : " ") + word;
    EXPECT_LT(line.size(), 100u) << "too long for a BBS's command-line field: " << line;
    ExpectReadByTheDoor(guide, command);
  }
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideCommandLines, ::testing::ValuesIn(kGuides),
                         [](const ::testing::TestParamInfo<Guide>& guide) {
                           std::string name =
                               guide.param.file.substr(0, guide.param.file.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

// The units a guide shows ("# <unit>" on their first line) are the ones the package installs
// as examples, line for line.
TEST(Guides, ShowTheUnitsThePackageInstalls) {
  const fs::path units = fs::path(POLLWRIGHT_SOURCE_DIR) / "packaging/systemd";
  const std::string guide =
      ReadTextFile(fs::path(POLLWRIGHT_SOURCE_DIR) / "docs/telnet-service.md");
  int shown = 0;
  for (const Block& block : FencedBlocks(guide)) {
    if (block.kind != "ini" || block.lines.empty() || !block.lines[0].starts_with("# ")) continue;
    const std::string unit = ReadTextFile(units / block.lines[0].substr(2));
    for (std::size_t i = 1; i < block.lines.size(); ++i) {
      EXPECT_NE(unit.find(block.lines[i] + "\n"), std::string::npos)
          << block.lines[i] << " is not in " << block.lines[0].substr(2);
    }
    ++shown;
  }
  EXPECT_EQ(shown, 2) << "the socket and the service unit";
}

// A guide added to docs/ without a place in the table above would go untested; the README
// links every guide.
TEST(Guides, EveryGuideIsTestedAndLinkedFromTheReadme) {
  std::set<std::string> tested;
  for (const Guide& guide : kGuides) tested.insert(guide.file);
  const std::string readme = ReadTextFile(fs::path(POLLWRIGHT_SOURCE_DIR) / "README.md");
  for (const auto& entry : fs::directory_iterator(fs::path(POLLWRIGHT_SOURCE_DIR) / "docs")) {
    const std::string name = entry.path().filename().string();
    if (name == "pollwright.1.md") continue;
    EXPECT_TRUE(tested.contains(name)) << name;
    EXPECT_NE(readme.find("(docs/" + name + ")"), std::string::npos) << name << " is not linked";
  }
}

}  // namespace
}  // namespace pollwright::testing
