// The small steps the poll screens are made of.
#include "app/screens/screen_steps.h"

namespace pollwright {

void PrintAt(Door& door, int row, int column, std::string_view text) {
  door.DoorPrintLineAt(row, column, text);
}

std::string InputAt(Door& door, int row, int column, std::string_view prompt,
                    std::string_view fieldColour, std::int16_t maxLength) {
  // DoorInput takes no position, so the cursor has to be placed before the prompt is drawn.
  door.DoorGotoXY(row, column);
  return door.DoorInput(prompt, fieldColour, maxLength);
}

char WaitForYesNo(Door& door) {
  for (;;) {
    // Upper-casing first lets one comparison serve both cases; a key text other than exactly one
    // of these letters starts another read.
    const std::string key = UpperCaseAscii(door.DoorGetKey());
    if (key == "Y") return 'Y';
    if (key == "N") return 'N';
  }
}

}  // namespace pollwright
