// The sysop's shell (Alt-J): refused on the status row where the platform does not allow it;
// otherwise the caller is told, the console is handed to the command interpreter, and on its return
// the status rows are redrawn and the caller is told again. Also the clear of the sysop's whole
// local screen, which the shell and the session's start and end use.
#include "doorkit/door.h"

#include <string>

namespace pollwright {

// The whole grid, status rows included, is blanked; the interpreter's cursor goes home with
// a cursor-position sequence, which changes nothing else of its state.
void Door::ClearLocalScreen() {
  screen_.Clear();
  LocalPrint("\x1b[H");
}

void Door::RunShell() {
  if (const std::string refusal = platform_.shell.Refusal(); !refusal.empty()) {
    DoorStatusMessage(refusal);
    return;
  }
  inShell_ = true;
  DoorPrintLine(kitLineEnd_ + text_[TextEntry::ShellNoticeText]);
  ClearLocalScreen();
  LocalPrint(kitLineEnd_ + text_[TextEntry::ShellBannerText]);
  screen_.SetVisibleCursor(settings_[SettingEntry::ShellRow], 1);
  // The caller sees the notice and the console the banner before the shell takes over.
  FlushAndPresent(platform_.clock.ReadTickCount());
  platform_.display.Suspend();
  platform_.shell.RunCommandInterpreter();
  platform_.display.Resume();
  DoorPoll(1);
  DoorPoll(0);
  DoorPrintLine(kitLineEnd_ + text_[TextEntry::ShellReturnText] + kitLineEnd_);
  inShell_ = false;
}

}  // namespace pollwright
