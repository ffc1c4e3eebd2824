// The sysop's console as the program holds it: one object that is both the local display
// and the local keyboard, since on Linux both are the one terminal (or neither is there).
#pragma once

#include "doorkit/devices/console_display.h"
#include "doorkit/devices/local_keyboard.h"

namespace pollwright {

class SysopConsole : public ConsoleDisplay, public LocalKeyboard {};

}  // namespace pollwright
