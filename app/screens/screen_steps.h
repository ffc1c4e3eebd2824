// The small steps every poll screen is made of: printing a line at a position, an input field
// at a position, waiting for a yes/no key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/devices/ascii_case.h"
#include "doorkit/door.h"

namespace pollwright {

// DoorGotoXY(row, column), then DoorPrintLine(text).
void PrintAt(Door& door, int row, int column, std::string_view text);

// DoorGotoXY(row, column), then the line editor with `prompt`, `fieldColour` and at most
// `maxLength` characters; gives the typed line.
std::string InputAt(Door& door, int row, int column, std::string_view prompt,
                    std::string_view fieldColour, std::int16_t maxLength);

// Reads keys with DoorGetKey until Y or N (either case) and gives 'Y' or 'N'; every other key
// is ignored without output.
char WaitForYesNo(Door& door);

}  // namespace pollwright
