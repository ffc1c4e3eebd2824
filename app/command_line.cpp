// Reading the command line with getopt_long, then filling from the environment whatever no
// option gave.
#include "app/command_line.h"

#include <getopt.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "app/setting_values.h"

namespace pollwright {
namespace {

using ValueReader = std::string (*)(std::string_view, std::string_view, LaunchSettings&);

struct OptionEntry {
  const char* name;
  char shortName;        // 0: long form only
  const char* variable;  // the environment variable standing in for it, or nullptr
  ValueReader reader;    // nullptr: an option without a value
};

constexpr std::array<OptionEntry, 12> kOptions{{
    {"drop-file", 'd', "POLLWRIGHT_DROP_FILE", ReadDropFileValue},
    {"node", 'n', nullptr, ReadNodeValue},
    {"path", 'p', nullptr, ReadPathValue},
    {"line-fd", 0, "POLLWRIGHT_LINE_FD", ReadLineValue},
    {"com", 0, nullptr, ReadComValue},
    {"console", 0, "POLLWRIGHT_CONSOLE", ReadConsoleValue},
    {"telnet", 0, "POLLWRIGHT_TELNET", nullptr},
    {"connect", 0, nullptr, ReadConnectValue},
    {"run-dir", 0, nullptr, ReadRunDirValue},
    {"charset", 0, "POLLWRIGHT_CHARSET", ReadCharsetValue},
    {"help", 'h', nullptr, nullptr},
    {"version", 'V', nullptr, nullptr},
}};

constexpr int kLongOnlyBase = 1000;
// Every variable the door reads starts so, but for XDG_RUNTIME_DIR.
constexpr std::string_view kVariablePrefix = "POLLWRIGHT_";
constexpr std::string_view kRuntimeVariable = "XDG_RUNTIME_DIR";
constexpr std::string_view kComVariablePrefix = "POLLWRIGHT_COM";

// The place of the option named `name` in kOptions.
constexpr std::size_t OptionIndex(std::string_view name) {
  std::size_t index = 0;
  while (kOptions.at(index).name != name) ++index;
  return index;
}

constexpr std::size_t kDropFileOption = OptionIndex("drop-file");
constexpr std::size_t kNodeOption = OptionIndex("node");

// Which options the command line gave, by their place in kOptions: their variables are not read.
using GivenOptions = std::array<bool, kOptions.size()>;

std::size_t IndexOf(const OptionEntry& entry) {
  return static_cast<std::size_t>(&entry - kOptions.data());
}

const OptionEntry* OptionFor(int code) {
  if (code >= kLongOnlyBase) return &kOptions.at(static_cast<std::size_t>(code - kLongOnlyBase));
  for (const OptionEntry& entry : kOptions) {
    if (entry.shortName == code) return &entry;
  }
  return nullptr;
}

using LongOptions = std::array<option, kOptions.size() + 1>;

// getopt_long's table of the options, ending in the all-zero entry it stops at.
LongOptions LongOptionsTable() {
  LongOptions options{};
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const OptionEntry& entry = kOptions[i];
    const int code = entry.shortName != 0 ? entry.shortName : kLongOnlyBase + static_cast<int>(i);
    options[i] = {entry.name, entry.reader ? required_argument : no_argument, nullptr, code};
  }
  return options;
}

// "-d/--drop-file" or "--line-fd": the option as the usage names it.
std::string OptionName(const OptionEntry& entry) {
  std::string name = "--" + std::string(entry.name);
  if (entry.shortName != 0) name = std::string{'-', entry.shortName, '/'} + name;
  return name;
}

CommandLine Bad(std::string error) {
  CommandLine result;
  result.action = ProgramAction::BadCommandLine;
  result.error = std::move(error);
  return result;
}

// Reads one option; it is marked in `given` so its variable is not read.
std::string ApplyOption(const OptionEntry& entry, const char* value, CommandLine& result,
                        GivenOptions& given) {
  given[IndexOf(entry)] = true;
  if (std::string_view(entry.name) == "help") result.action = ProgramAction::Help;
  if (std::string_view(entry.name) == "version") result.action = ProgramAction::Version;
  if (std::string_view(entry.name) == "telnet") result.settings.telnet = true;
  if (entry.reader == nullptr) return {};
  const std::string fault = entry.reader(value, "--" + std::string(entry.name), result.settings);
  return fault.empty() ? fault : OptionName(entry) + ": " + fault;
}

// The fault of an option getopt_long refused: unknown, or its value missing.
std::string RefusedOption(int code, const std::vector<char*>& argv) {
  const std::string written = optind > 0 ? argv[static_cast<std::size_t>(optind) - 1] : "";
  if (code == ':') return written + ": the option needs a value";
  if (optopt != 0 && optopt < kLongOnlyBase && !written.starts_with("--")) {
    return std::string{'-', static_cast<char>(optopt)} + ": unknown option";
  }
  return written + ": unknown option, or one that takes no value";
}

// Runs getopt_long over the options; false with `fault` set at the first bad one.
bool ReadOptions(std::vector<char*>& argv, CommandLine& result, GivenOptions& given,
                 std::string& fault) {
  const LongOptions longOptions = LongOptionsTable();
  optind = 0;  // a fresh scan every time
  opterr = 0;
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), ":d:n:p:hV", longOptions.data(), nullptr);
    if (code == -1) return true;
    const OptionEntry* entry = OptionFor(code);
    fault =
        entry == nullptr ? RefusedOption(code, argv) : ApplyOption(*entry, optarg, result, given);
    if (!fault.empty()) return false;
  }
}

// Only the digits 0-9, at least one: the form of the numbers a BBS appends.
bool IsDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The BBS's NODE and SOCKET; the node unless -n/--node gave it.
std::string ReadHostArguments(std::string_view node, std::string_view socket, CommandLine& result,
                              const GivenOptions& given) {
  LaunchSettings host;
  std::string fault = ReadNodeValue(node, "NODE", host);
  if (!fault.empty()) return "the BBS's NODE argument: " + fault;
  int descriptor = -1;
  const auto [stop, error] =
      std::from_chars(socket.data(), socket.data() + socket.size(), descriptor);
  if (error != std::errc() || stop != socket.data() + socket.size()) {
    return "the BBS's SOCKET argument: \"" + std::string(socket) + "\" is not a descriptor number";
  }
  if (!given[kNodeOption]) result.settings.node = host.node;
  result.settings.host = HostArguments{*host.node, descriptor};
  return {};
}

std::string ReadDropFileArgument(std::string_view written, CommandLine& result,
                                 GivenOptions& given) {
  if (given[kDropFileOption]) {
    return std::string(written) + ": the drop file is already given by -d/--drop-file";
  }
  given[kDropFileOption] = true;
  const std::string fault = ReadDropFileValue(written, "the drop-file argument", result.settings);
  return fault.empty() ? fault : "the drop-file argument: " + fault;
}

// The arguments after the options, `[DROPFILE] [NODE SOCKET]`: two numbers at the end are
// what a BBS appends to a door's command; one argument alone is always the drop file.
std::string ReadArguments(const std::vector<char*>& argv, CommandLine& result,
                          GivenOptions& given) {
  std::vector<std::string_view> rest(argv.begin() + optind, argv.end() - 1);
  const std::size_t count = rest.size();
  if (count >= 2 && IsDecimal(rest[count - 2]) && IsDecimal(rest[count - 1])) {
    const std::string fault = ReadHostArguments(rest[count - 2], rest[count - 1], result, given);
    if (!fault.empty()) return fault;
    rest.resize(count - 2);
    if (!rest.empty() && IsDecimal(rest.back())) {
      return std::string(rest.back()) +
             ": unexpected argument (a BBS appends two numbers, NODE SOCKET)";
    }
  }
  if (rest.empty()) return {};
  if (rest.size() > 1) return std::string(rest[1]) + ": unexpected argument";
  return ReadDropFileArgument(rest.front(), result, given);
}

// A door started as `command NODE SOCKET` with no -p: the directory of the program's path as
// it was started (a link the sysop put in the door directory is not followed); a bare name,
// found on the PATH, leaves the current directory.
std::string ReadProgramDirectory(std::string_view program, LaunchSettings& settings) {
  if (!settings.host || !settings.doorDirectory.empty()) return {};
  const std::filesystem::path directory = std::filesystem::path(program).parent_path();
  if (directory.empty()) return {};
  const std::string fault = ReadPathValue(directory.string(), "the program's path", settings);
  return fault.empty() ? fault : "the program's directory (" + std::string(program) + "): " + fault;
}

// POLLWRIGHT_COM<n> for every port n no --com option named.
void ReadComVariables(const Environment& environment, LaunchSettings& settings) {
  for (const auto& [name, value] : environment) {
    if (!name.starts_with(kComVariablePrefix) || value.empty()) continue;
    const std::string_view digits = std::string_view(name).substr(kComVariablePrefix.size());
    int port = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) continue;
    if (port < 1 || settings.comDevices.contains(port)) continue;
    std::string origin;
    origin.reserve(name.size() + 1 + value.size());
    origin.append(name).append(1, '=').append(value);
    settings.comDevices[port] = GivenText{std::string(value), std::move(origin)};
  }
}

// Every variable whose option was not given; a variable set to nothing counts as not set.
std::string ReadVariables(const Environment& environment, const GivenOptions& given,
                          LaunchSettings& settings) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.variable == nullptr || given[IndexOf(entry)]) continue;
    const auto found = environment.find(entry.variable);
    if (found == environment.end() || found->second.empty()) continue;
    const std::string fault = entry.reader != nullptr
                                  ? entry.reader(found->second, entry.variable, settings)
                                  : ReadTelnetValue(found->second, entry.variable, settings);
    if (!fault.empty()) return std::string(entry.variable) + ": " + fault;
  }
  ReadComVariables(environment, settings);
  if (const auto runtime = environment.find(kRuntimeVariable); runtime != environment.end()) {
    settings.runtimeDirectory = runtime->second;
  }
  return {};
}

std::optional<ProgramAction> SysopCommand(std::string_view name) {
  if (name == "watch") return ProgramAction::Watch;
  if (name == "nodes") return ProgramAction::Nodes;
  if (name == "poll") return ProgramAction::Poll;
  return std::nullopt;
}

// Everything the command line and the environment say, into `result`; empty, or the first
// fault found.
std::string ReadInto(std::string_view program, const std::vector<std::string>& arguments,
                     const Environment& environment, CommandLine& result) {
  GivenOptions given{};
  if (!arguments.empty()) {
    if (const std::optional<ProgramAction> command = SysopCommand(arguments.front())) {
      result.action = *command;
      result.arguments.assign(arguments.begin() + 1, arguments.end());
      return ReadVariables(environment, given, result.settings);
    }
  }
  // getopt_long reorders the pointers, and never writes into the texts they point to.
  char programName[] = "pollwright";
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(programName);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::string fault;
  if (!ReadOptions(argv, result, given, fault)) return fault;
  if (result.action != ProgramAction::RunDoor) return {};
  fault = ReadArguments(argv, result, given);
  if (fault.empty()) fault = ReadVariables(environment, given, result.settings);
  if (fault.empty()) fault = ReadProgramDirectory(program, result.settings);
  return fault;
}

}  // namespace

Environment ReadEnvironment() {
  Environment environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = text.substr(0, equals);
    if (!name.starts_with(kVariablePrefix) && name != kRuntimeVariable) continue;
    environment.emplace(name, text.substr(equals + 1));
  }
  return environment;
}

CommandLine ReadCommandLine(std::string_view program, const std::vector<std::string>& arguments,
                            const Environment& environment) {
  CommandLine result;
  std::string fault = ReadInto(program, arguments, environment, result);
  // A bad command line gives nothing but what is wrong with it.
  if (!fault.empty()) result = Bad(std::move(fault));
  return result;
}

}  // namespace pollwright
