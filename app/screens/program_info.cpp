// The information screen: the product name and what it offers, drawn in the menu's work area.
#include "app/screens/poll_screens.h"
#include "app/screens/screen_steps.h"
#include "app/screens/work_area.h"

namespace pollwright {

// Draws a fixed table of lines inside the work area and returns after one key press. It leaves its
// text on the screen, because the menu loop clears the work area after this screen and then draws
// the menu lines again.
void ShowProgramInfo(PollApp& app) {
  const ProgramColours& c = app.colours;
  const std::string blue = c.AnsiBold + c.AnsiBlue;
  struct InfoLine {
    int row;
    int column;
    std::string text;
  };
  // Each text begins with its own colour codes, so no line relies on the colour left by the one
  // before.
  const InfoLine lines[] = {
      {7, 17, c.AnsiCyan + c.AnsiBold + "Pollwright"},
      {9, 12, c.AnsiHiMagenta + "Features:"},
      {10, 13, blue + "- Great Graphics!"},
      {11, 13, c.AnsiHiGreen + "- Fast Topic Access!"},
      {12, 13, blue + "- User Friendly!"},
      {13, 13, c.AnsiHiGreen + "- It's Low Cost!"},
      {14, 13, blue + "- Support for DOOR.SYS, CHAIN.TXT and DORINFO#.DEF!"},
      {15, 13, c.AnsiHiGreen + "- Support for Multiple Nodes!"},
  };

  ClearWorkArea(app);
  for (const InfoLine& line : lines) PrintAt(app.door, line.row, line.column, line.text);
  app.door.DoorWaitAnyKey();
}

}  // namespace pollwright
