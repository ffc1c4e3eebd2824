// The ANSI colour strings the poll application builds its coloured texts from.
#pragma once

#include <string>

namespace pollwright {

struct ProgramColours {
  std::string AnsiReset = "\x1b[0m";
  std::string AnsiBold = "\x1b[1m";
  std::string AnsiRed = "\x1b[31m";
  std::string AnsiGreen = "\x1b[32m";
  std::string AnsiYellow = "\x1b[33m";
  std::string AnsiBlue = "\x1b[34m";
  std::string AnsiMagenta = "\x1b[35m";
  std::string AnsiCyan = "\x1b[36m";
  std::string AnsiOnBlue = "\x1b[44m";
  std::string AnsiHiGreen = AnsiBold + AnsiGreen;
  std::string AnsiHiMagenta = AnsiBold + AnsiMagenta;
};

}  // namespace pollwright
