// `nodes`: every node of the door directory that answers on its socket, one line each, in
// columns for the node, the caller, the minutes left, the screen and the idle time under a
// line of their names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pollwright {

// One line, its newline included.
std::string NodeLine(std::string_view node, std::string_view caller, std::string_view left,
                     std::string_view screen, std::string_view idle);

// Seconds as minutes and seconds, "M:SS", or from an hour on as "H:MM:SS".
std::string IdleText(std::int32_t seconds);

}  // namespace pollwright
