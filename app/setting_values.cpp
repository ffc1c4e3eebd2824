// The value readers of the launch settings.
#include "app/setting_values.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace pollwright {
namespace {

// A whole decimal number from `low` to `high`, nothing else around it.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int number = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign, and it reports a number too big for an int
  // as a fault. The stop check turns down text such as "12x", where digits are followed by
  // something else.
  const auto [stop, fault] = std::from_chars(text.data(), end, number);
  if (text.empty() || fault != std::errc() || stop != end) return std::nullopt;
  // A minus sign does parse, so "-5" gets this far and is turned down by the range.
  if (number < low || number > high) return std::nullopt;
  return number;
}

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

constexpr int kHighestPort = 65535;
// The upper bound for node and COM port numbers alike: 999999 is taken, 1000000 is refused just as
// 0 is.
constexpr int kHighestNumber = 999999;

}  // namespace

std::string ReadDropFileValue(std::string_view value, std::string_view origin, LaunchSettings& s) {
  // Only emptiness is checked here; whether the path names a file is found out at start-up, after
  // the node has been put into it.
  if (value.empty()) return "the drop-file path is empty";
  s.dropFile = GivenText{std::string(value), std::string(origin)};
  return {};
}

std::string ReadNodeValue(std::string_view value, std::string_view /*origin*/, LaunchSettings& s) {
  // The result is stored before it is checked, so a bad value also clears a node set earlier.
  s.node = WholeNumber(value, 1, kHighestNumber);
  if (!s.node) return Quoted(value) + " is not a node number (1 or more)";
  return {};
}

std::string ReadPathValue(std::string_view value, std::string_view /*origin*/, LaunchSettings& s) {
  if (value.empty()) return "the directory is empty";
  std::error_code error;
  // With an error_code the test reports a failure instead of throwing. A path that exists but is
  // another kind of file sets no error, so its message ends without a reason.
  if (!std::filesystem::is_directory(value, error)) {
    return Quoted(value) + " is not a directory" + (error ? ": " + error.message() : std::string());
  }
  s.doorDirectory = value;
  return {};
}

std::string ReadLineValue(std::string_view value, std::string_view origin, LaunchSettings& s) {
  const std::optional<LineDescriptors> line = ParseLineDescriptors(value);
  if (!line) return Quoted(value) + " is not a descriptor number or stdio";
  // The setting is kept as the sysop would have written it: "--line-fd" with 5 becomes "--line-fd
  // 5", while "POLLWRIGHT_LINE_FD" becomes "POLLWRIGHT_LINE_FD=5".
  const char joiner = origin.starts_with("--") ? ' ' : '=';
  s.line = GivenLine{*line, std::string(origin) + joiner + std::string(value)};
  return {};
}

std::string ReadComValue(std::string_view value, std::string_view origin, LaunchSettings& s) {
  // The split is at the first equals sign, so a device name may hold others: "2=/dev/a=b" is port
  // 2 with device "/dev/a=b".
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos) return Quoted(value) + " is not N=DEVICE";
  const std::optional<int> port = WholeNumber(value.substr(0, equals), 1, kHighestNumber);
  if (!port) return Quoted(value.substr(0, equals)) + " is not a port number (1 or more)";
  const std::string_view device = value.substr(equals + 1);
  if (device.empty()) return "no device is given for port " + std::to_string(*port);
  // Entries are kept by port number, so settings for different ports add up and a repeated port
  // takes the latest device.
  s.comDevices[*port] =
      GivenText{std::string(device), std::string(origin) + " " + std::string(value)};
  return {};
}

std::string ReadConsoleValue(std::string_view value, std::string_view origin, LaunchSettings& s) {
  if (value.empty()) return "the console device is empty (give a device or none)";
  // Only the exact lower-case word counts as none; any other text is taken as a device name and is
  // not tried here.
  s.consoleSetting = value == "none" ? ConsoleSetting::None : ConsoleSetting::Device;
  s.console = GivenText{std::string(value), std::string(origin)};
  return {};
}

std::string ReadTelnetValue(std::string_view value, std::string_view /*origin*/,
                            LaunchSettings& s) {
  if (value != "0" && value != "1") return Quoted(value) + " is neither 1 nor 0";
  s.telnet = value == "1";
  return {};
}

std::string ReadConnectValue(std::string_view value, std::string_view /*origin*/,
                             LaunchSettings& s) {
  // The last colon is the one before the port, since an IPv6 address has colons of its own:
  // "[::1]:2323" splits into "[::1]" and "2323".
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return Quoted(value) + " is not HOST:PORT";
  std::string_view host = value.substr(0, colon);
  // Brackets come off only as a pair. "[]" passes this test too and leaves an empty host, which
  // the next check refuses.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty()) return Quoted(value) + " names no host";
  const std::optional<int> port = WholeNumber(value.substr(colon + 1), 1, kHighestPort);
  if (!port) return Quoted(value.substr(colon + 1)) + " is not a TCP port (1 to 65535)";
  s.connect = ConnectTarget{std::string(host), *port};
  return {};
}

std::string ReadRunDirValue(std::string_view value, std::string_view /*origin*/,
                            LaunchSettings& s) {
  // Unlike ReadPathValue, this does not ask whether the directory exists.
  if (value.empty()) return "the directory is empty";
  s.runDirectory = value;
  return {};
}

std::string ReadCharsetValue(std::string_view value, std::string_view /*origin*/,
                             LaunchSettings& s) {
  if (value == "cp437") {
    s.charset = Charset::Cp437;
  } else if (value == "utf8") {
    s.charset = Charset::Utf8;
  } else {
    return Quoted(value) + " is neither cp437 nor utf8";
  }
  return {};
}

}  // namespace pollwright
