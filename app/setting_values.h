// Reading the value of one launch setting, the same way whether it came from an option or
// from its environment variable: each reader stores the value in the settings, or gives what
// is wrong with it in a few words (empty when the value is good).
#pragma once

#include <string>
#include <string_view>

#include "app/launch_settings.h"

namespace pollwright {

// `origin` is how the sysop gave the value ("--line-fd" or "POLLWRIGHT_LINE_FD"); the readers
// keep it with the value for later messages.
std::string ReadDropFileValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadNodeValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadPathValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadLineValue(std::string_view value, std::string_view origin, LaunchSettings& s);
// "N=DEVICE", N from 1 up.
std::string ReadComValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadConsoleValue(std::string_view value, std::string_view origin, LaunchSettings& s);
// The variable's form: "1" on, "0" off.
std::string ReadTelnetValue(std::string_view value, std::string_view origin, LaunchSettings& s);
// "HOST:PORT" or "[IPV6]:PORT", port 1 to 65535.
std::string ReadConnectValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadRunDirValue(std::string_view value, std::string_view origin, LaunchSettings& s);
std::string ReadCharsetValue(std::string_view value, std::string_view origin, LaunchSettings& s);

}  // namespace pollwright
