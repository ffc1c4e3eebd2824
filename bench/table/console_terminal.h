// Drawing a whole changed caller's area (rows 1-23, a new glyph and a new colour in every
// cell) on a curses console on a pseudo-terminal whose far end is read as a terminal would,
// against a C formatter writing the same change as plain escape sequences.
#pragma once

#include "bench/table/table_row.h"

namespace pollwright::bench {

TableRow ConsoleRow();

}  // namespace pollwright::bench
