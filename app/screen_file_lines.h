// The lines of a screen file, the sysop-drawn screens the door sends to the caller as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pollwright {

// The lines of a screen file's bytes, each without its line end. Lines end with CR LF or with
// LF alone; a last line without a line end still counts; the first Ctrl-Z (code 26) ends the
// file, and nothing after it is a line. Every other byte, ANSI sequences included, is kept.
// No bytes (or a Ctrl-Z first) give no lines at all.
std::vector<std::string> ScreenFileLines(std::string_view bytes);

}  // namespace pollwright
