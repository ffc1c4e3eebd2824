// The sysop's keyboard. Keys are key texts: a character, or NUL followed by the PC scan code
// for an extended key. A key typed with Alt is an Alt key.
#pragma once

#include <string>

namespace pollwright {

class LocalKeyboard {
 public:
  virtual ~LocalKeyboard() = default;
  // True when a key is waiting; the key stays waiting.
  virtual bool LocalKeyWaiting() = 0;
  // Removes the waiting key and gives its key text; empty when none is waiting. An Alt key
  // gives NUL and its scan code.
  virtual std::string LocalKeyText() = 0;
  // True while the waiting key is an Alt key.
  virtual bool AltKeyDown() = 0;
  // Removes the waiting key and gives its character code, or minus its scan code for an
  // extended or Alt key; 0 when none is waiting.
  virtual int ReadLocalKey() = 0;
  // The descriptor to wait on for keys, or -1 when there is no keyboard.
  virtual int Descriptor() const = 0;
  // The door's wait found the descriptor readable or hung up.
  virtual void InputMayHaveArrived() {}
};

}  // namespace pollwright
