// Reading the poll command's words: options may come before or after the action, with their
// values as the next word or after "=" ("--at=..."), "-pDIR" as well as "-p DIR"; "--" ends
// the options.
#include "app/tools/poll_arguments.h"

#include <charconv>
#include <map>

namespace pollwright {
namespace {

// Turns the command's words into a PollArguments or one message, stopping at the first thing
// wrong. SplitWords sorts the words into options and plain ones; ParsePollArguments takes the
// first plain word as the action, checks how many words go with it, reads the topic number,
// refuses options of another action and last converts the option values. Those values stay raw
// text until then, because the action may come after them on the line.
struct ActionWord {
  PollAction action;
  bool takesTopic;
};

const std::map<std::string, ActionWord>& ActionWords() {
  static const std::map<std::string, ActionWord> kWords = {
      {"list", {PollAction::List, false}},     {"show", {PollAction::Show, true}},
      {"close", {PollAction::Close, true}},    {"reopen", {PollAction::Reopen, true}},
      {"hide", {PollAction::Hide, true}},      {"unhide", {PollAction::Unhide, true}},
      {"export", {PollAction::Export, false}}, {"check", {PollAction::Check, false}},
      {"help", {PollAction::Help, false}}};
  return kWords;
}

// The number must fill the whole word: from_chars skips no spaces, takes no plus sign and stops at
// the first character that is not a digit, so "12a" leaves `end` short of the word's end and is
// refused. A number too large for int comes back as a failure. Both limits are themselves allowed.
std::optional<int> WholeNumber(const std::string& word, int least, int most) {
  int n = 0;
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (word.empty() || failure != std::errc() || end != word.data() + word.size())
    return std::nullopt;
  if (n < least || n > most) return std::nullopt;
  return n;
}

// The options seen, and the other words in order.
struct Words {
  std::map<std::string, std::string> values;  // by the option's long name
  bool repair = false;
  bool help = false;
  std::vector<std::string> plain;
};

// The long name of an option that takes a value, from any of its spellings.
std::optional<std::string> ValueOption(const std::string& name) {
  static const std::map<std::string, std::string> kNames = {{"-p", "path"},
                                                            {"--path", "path"},
                                                            {"--at", "at"},
                                                            {"--format", "format"},
                                                            {"-o", "output"},
                                                            {"--output", "output"},
                                                            {"--lock-wait", "lock-wait"}};
  const auto found = kNames.find(name);
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

// Reads the option at words[i]. When its value is the next word, `i` is moved onto that word, so
// the loop in SplitWords goes on after it and does not take the value for a plain word.
bool TakeOption(const std::vector<std::string>& words, std::size_t& i, Words& out,
                std::string& error) {
  const std::string& word = words[i];
  const std::size_t equals = word.find('=');
  const bool longForm = word.rfind("--", 0) == 0;
  std::string name = longForm && equals != std::string::npos ? word.substr(0, equals) : word;
  std::optional<std::string> value;
  // "--output=" gives an empty value, which is not the same as none: the next word is left alone.
  if (longForm && equals != std::string::npos) value = word.substr(equals + 1);
  // A short option is its first two characters and the rest is its value, so "-pDIR" splits into
  // "-p" and "DIR". Short flags cannot be bundled.
  if (!longForm && word.size() > 2) {  // -pDIR, -oFILE
    name = word.substr(0, 2);
    value = word.substr(2);
  }
  // A flag with a value attached does not match here or below. It falls through to ValueOption,
  // which does not know it, so "--repair=yes" is reported as an unknown option.
  if (name == "--repair" && !value) {
    out.repair = true;
    return true;
  }
  if ((name == "-h" || name == "--help") && !value) {
    out.help = true;
    return true;
  }
  const std::optional<std::string> option = ValueOption(name);
  if (!option) {
    error = "unknown option " + word;
    return false;
  }
  // Running out of words is the only error here: a next word that begins with "-" is still taken
  // as the value.
  if (!value && i + 1 >= words.size()) {
    error = "option " + name + " needs a value";
    return false;
  }
  // Both spellings of an option share one key, so with "-p a --path=b" the later value, b,
  // replaces the first.
  out.values[*option] = value ? *value : words[++i];
  return true;
}

bool SplitWords(const std::vector<std::string>& words, Words& out, std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The first "--" is dropped and what follows is plain, even with a leading "-". A second "--"
    // is then a plain word itself. A lone "-" is plain at any place, being too short for an
    // option.
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      if (!TakeOption(words, i, out, error)) return false;
    } else {
      out.plain.push_back(word);
    }
  }
  return true;
}

// Options that belong to one action only.
std::string MisplacedOption(const Words& words, PollAction action) {
  // Only the presence of an option counts here. This runs before ReadValues, so a misplaced option
  // is named as such even when its value is bad too.
  if (words.values.count("at") && action != PollAction::Close) return "--at goes only with close";
  if ((words.values.count("format") || words.values.count("output")) &&
      action != PollAction::Export) {
    return "--format and -o go only with export";
  }
  if (words.repair && action != PollAction::Check) return "--repair goes only with check";
  return {};
}

// Export has to name its format; the default in PollArguments does not stand in for it. The names
// are matched exactly, so "CSV" is unknown.
bool ReadFormat(const Words& words, PollArguments& arguments, std::string& error) {
  static const std::map<std::string, ExportFormat> kFormats = {
      {"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}, {"html", ExportFormat::Html}};
  const auto given = words.values.find("format");
  if (given == words.values.end()) {
    error = "export needs --format csv, json or html";
    return false;
  }
  const auto format = kFormats.find(given->second);
  if (format == kFormats.end()) {
    error = "unknown export format \"" + given->second + "\" (csv, json or html)";
    return false;
  }
  arguments.format = format->second;
  return true;
}

// Needs arguments.action to be set already, since that decides whether a format is required.
// Options not given leave the defaults in `arguments` untouched.
bool ReadValues(const Words& words, PollArguments& arguments, std::string& error) {
  if (const auto path = words.values.find("path"); path != words.values.end()) {
    arguments.directory = path->second;
  }
  if (const auto at = words.values.find("at"); at != words.values.end())
    arguments.closeAt = at->second;
  if (const auto out = words.values.find("output"); out != words.values.end()) {
    arguments.output = out->second;
  }
  if (const auto wait = words.values.find("lock-wait"); wait != words.values.end()) {
    // "0" and "3600" pass; "-1", "3601" and "10s" are refused with the word quoted back.
    const std::optional<int> seconds = WholeNumber(wait->second, 0, 3600);
    if (!seconds) {
      error = "--lock-wait takes a number of seconds from 0 to 3600, not \"" + wait->second + "\"";
      return false;
    }
    arguments.lockWait = std::chrono::seconds(*seconds);
  }
  arguments.repair = words.repair;
  return arguments.action != PollAction::Export || ReadFormat(words, arguments, error);
}

ParsedPollArguments Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedPollArguments ParsePollArguments(const std::vector<std::string>& words) {
  Words split;
  std::string error;
  if (!SplitWords(words, split, error)) return Failure(error);
  PollArguments arguments;
  // The default PollArguments asks for help, so this answers both "--help" and an empty command
  // line. Help wins over an unknown command or a missing topic, but not over a bad option, which
  // has already failed in SplitWords.
  if (split.help || split.plain.empty()) return {arguments, {}};
  const auto action = ActionWords().find(split.plain[0]);
  if (action == ActionWords().end()) return Failure("unknown command \"" + split.plain[0] + "\"");
  arguments.action = action->second.action;
  // The action word itself is counted: "close 3" has 2 plain words and "list" has 1. For "list 3"
  // the size 2 exceeds 1, and plain[1], the "3", is the first word too many.
  const std::size_t expected = action->second.takesTopic ? 2 : 1;
  if (split.plain.size() < expected) return Failure(split.plain[0] + " needs a topic number");
  if (split.plain.size() > expected)
    return Failure("unexpected word \"" + split.plain[expected] + "\"");
  if (action->second.takesTopic) {
    // Only the range is checked, as the poll has not been read yet. Whether the topic exists is
    // for the command to find out.
    const std::optional<int> topic = WholeNumber(split.plain[1], 1, 32767);
    if (!topic) return Failure("\"" + split.plain[1] + "\" is not a topic number");
    arguments.topic = *topic;
  }
  if (std::string misplaced = MisplacedOption(split, arguments.action); !misplaced.empty()) {
    return Failure(misplaced);
  }
  if (!ReadValues(split, arguments, error)) return Failure(error);
  return {arguments, {}};
}

const char* PollUsage() {
  return "Usage: pollwright poll [-p DIR] COMMAND\n"
         "The sysop's poll tools, on the door directory DIR (default: the current one), safe\n"
         "to use while nodes run the door.\n"
         "  list                          every topic: number, state, votes, creator, text\n"
         "  show N                        topic N with each choice's votes and share, and the "
         "voters\n"
         "  close N [--at \"YYYY-MM-DD HH:MM\"]\n"
         "                                take no new votes on topic N (from that local time on)\n"
         "  reopen N                      take votes on topic N again\n"
         "  hide N, unhide N              leave topic N out of the door, or put it back\n"
         "  export --format csv|json|html [-o FILE]\n"
         "                                every topic that is not hidden, with its results\n"
         "  check [--repair]              look for damage in the poll's files; --repair cuts\n"
         "                                off a torn last record\n"
         "Options: --lock-wait SECONDS    how long to wait for a file another program holds\n"
         "                                locked (default 10)\n";
}

}  // namespace pollwright
