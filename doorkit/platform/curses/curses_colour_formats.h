// Cheaper colour formats for ncurses. ncurses writes every colour change by running the
// terminal description's colour format (setaf, setab) through its parameter interpreter, and
// a format like xterm's, with its branches and decimal numbers, costs thousands of
// instructions a change: most of a whole-screen change of colours. For the few colours the
// console uses, the sequences of the common descriptions differ in one character that counts
// up with the colour ("ESC[31m", "ESC[32m", ...). A format that adds the colour to that
// character writes the same bytes at a fraction of the cost.
#pragma once

#include <string>

namespace pollwright {

// A format that writes exactly what `format` writes for each colour 0 to `colours` - 1, each
// sequence with the one changing character written by adding to the colour; empty when
// `format` is absent or its sequences are not of that form, or the result would write other
// bytes for any of the colours.
std::string CountingColourFormat(const char* format, int colours);

// Puts counting formats in place of the current terminal's setaf (for `foregrounds` colours)
// and setab (for `backgrounds`), in the description ncurses loaded. Each is rewritten only
// where its counting format is no longer than it and its text is its own (no other
// capability shares it); otherwise ncurses keeps the description's.
void UseCountingColourFormats(int foregrounds, int backgrounds);

}  // namespace pollwright
