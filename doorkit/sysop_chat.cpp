// Sysop chat: the sysop and the caller type on one shared screen, each in a colour of their
// own, with a word wrap at the end of the 80-column line. The sysop ends it with ESC.
#include "doorkit/door.h"

#include <cstdint>
#include <string>

namespace pollwright {
namespace {

constexpr std::size_t kChatLineWidth = 80;
constexpr char kBackspace = '\b';
constexpr char kCarriageReturn = '\r';
constexpr char kEscape = '\x1b';

}  // namespace

void Door::DoorChat() {
  settings_[SettingEntry::InChat] = 1;
  ChatTypist typist = ChatTypist::None;
  DoorPrintLine(text_[TextEntry::ChatStartText]);
  LocalPrint(text_[TextEntry::ChatHintText]);
  DoorPrintLine(text_[TextEntry::ChatGreetingText]);
  DoorFlushInput();
  std::string line;
  std::string pendingRemote;
  while (ChatPass(line, typist, pendingRemote)) {
  }
  DoorPrintLine(text_[TextEntry::ChatEndText]);
  settings_[SettingEntry::InChat] = 0;
}

bool Door::ChatPass(std::string& line, ChatTypist& typist, std::string& pendingRemote) {
  DoorSysopKeys();
  std::string remote;
  remote.swap(pendingRemote);
  if (remote.empty() && port_->DataWaiting()) {
    remote.assign(1, static_cast<char>(port_->ReadByte()));
  }
  std::string key;
  if (!platform_.keyboard.AltKeyDown()) key = platform_.keyboard.LocalKeyText();
  const bool nobodyTyped = key.empty() && remote.empty();

  if (!key.empty()) {
    if (typist != ChatTypist::Sysop) {
      DoorPrint(text_[TextEntry::SysopChatColour]);
      typist = ChatTypist::Sysop;
    }
    // Both typed in the same pass: the sysop's key goes first, the caller's byte next pass.
    pendingRemote.swap(remote);
  } else if (!remote.empty()) {
    key.swap(remote);
    if (typist != ChatTypist::Caller) {
      DoorPrint(text_[TextEntry::CallerChatColour]);
      typist = ChatTypist::Caller;
    }
  }

  // An extended local key (arrow, function key) has no place in the chat.
  if (key.size() == 2) return true;
  if (key.size() == 1 && key[0] == kCarriageReturn) {
    line.clear();
    DoorNewLines(1);
    return true;
  }
  if (key.size() == 1 && key[0] == kBackspace) {
    if (line.empty()) return true;
    line.pop_back();
    DoorEraseBack(1);
    return true;
  }
  if (key.size() == 1 && key[0] == kEscape) return typist != ChatTypist::Sysop;

  // Every other key, and the empty key of a pass in which nobody typed: the print keeps the
  // time limit tested while the chat runs.
  line += key;
  if (line.size() >= kChatLineWidth) {
    WordWrapChatLine(line, key);
  } else {
    DoorPrint(key);
  }
  if (nobodyTyped) WaitForInput(TimeChangeTick());
  return true;
}

// The line has just reached 80 characters, the last one the key not yet shown. An unfinished
// word moves to the next line; a line without a space starts over where the cursor stands.
void Door::WordWrapChatLine(std::string& line, const std::string& key) {
  const std::size_t lastSpace = line.rfind(' ');
  if (lastSpace == std::string::npos) {
    line.clear();
    DoorPrint(key);
    return;
  }
  const std::size_t position = lastSpace + 1;  // 1-based
  const std::size_t shown = line.size() - 1;
  if (shown > position) DoorEraseBack(static_cast<std::int16_t>(shown - position));
  DoorNewLines(1);
  line.erase(0, position);
  DoorPrint(line);
}

}  // namespace pollwright
