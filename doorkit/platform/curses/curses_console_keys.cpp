// The console's keyboard: what ncurses decodes from the terminal, turned into PC key texts
// (characters as code page 437 bytes, extended keys as NUL and their scan code) and held in
// a small queue so that asking whether a key waits never loses one.
#include "doorkit/platform/curses/curses_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cstring>

#include "charset/cp437_glyphs.h"
#include "doorkit/devices/ascii_case.h"

namespace pollwright {
namespace {

constexpr int kEsc = 27;
// A terminal found without keys is asked again after this long even without word from the wait.
constexpr std::chrono::milliseconds kLookAgain{55};
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

// Scan codes of the extended keys, by ncurses key code. Shifted and Ctrl function keys are
// the terminal's F13 and up (F13-F24 shifted, F25-F36 with Ctrl).
int ExtendedScanCode(std::uint32_t code) {
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
      return 71;
    case KEY_UP:
      return 72;
    case KEY_PPAGE:
    case KEY_A3:
      return 73;
    case KEY_LEFT:
      return 75;
    case KEY_B2:
      return 76;
    case KEY_RIGHT:
      return 77;
    case KEY_END:
    case KEY_C1:
      return 79;
    case KEY_DOWN:
      return 80;
    case KEY_NPAGE:
    case KEY_C3:
      return 81;
    case KEY_IC:
      return 82;
    case KEY_DC:
      return 83;
    case KEY_BTAB:
      return 15;
    default:
      break;
  }
  const int function = static_cast<int>(code) - KEY_F0;
  if (function >= 1 && function <= 10) return 58 + function;    // F1-F10: 59-68
  if (function == 11 || function == 12) return 122 + function;  // F11, F12: 133, 134
  if (function >= 13 && function <= 22) return 71 + function;   // Shift-F1-F10: 84-93
  if (function >= 25 && function <= 34) return 69 + function;   // Ctrl-F1-F10: 94-103
  return 0;
}

// Scan codes of the keys pressed with Alt that the terminal sends as ESC and the key's own
// sequence: Backspace and Enter as ncurses knows them, the cursor keys, F1 to F10.
int AltExtendedScanCode(std::uint32_t code) {
  switch (code) {
    case KEY_BACKSPACE:
      return 14;
    case KEY_ENTER:
      return 28;
    case KEY_HOME:
      return 151;
    case KEY_UP:
      return 152;
    case KEY_PPAGE:
      return 153;
    case KEY_LEFT:
      return 155;
    case KEY_RIGHT:
      return 157;
    case KEY_END:
      return 159;
    case KEY_DOWN:
      return 160;
    case KEY_NPAGE:
      return 161;
    case KEY_IC:
      return 162;
    case KEY_DC:
      return 163;
    default:
      break;
  }
  const int function = static_cast<int>(code) - KEY_F0;
  if (function >= 1 && function <= 10) return 103 + function;  // Alt-F1-F10: 104-113
  return 0;
}

// Alt-F1 to Alt-F10 as a terminal sends them on their own: its F49 to F58.
int AltFunctionKeyScanCode(std::uint32_t code) {
  const int function = static_cast<int>(code) - KEY_F0;
  if (function >= 49 && function <= 58) return 55 + function;
  return 0;
}

// Scan codes of the keys of a US keyboard pressed with Alt, by the character the key gives
// (shifted or not). Zero for a character no key of that keyboard gives.
int AltScanCode(std::uint32_t character) {
  static constexpr const char* kRows[] = {
      "qwertyuiop[]",
      "asdfghjkl;'`",
      "\\zxcvbnm,./",
  };
  static constexpr int kRowStart[] = {16, 30, 43};
  static constexpr const char kDigits[] = "1234567890-=";
  static constexpr const char kShiftedDigits[] = "!@#$%^&*()_+";
  static constexpr const char kShiftedPunctuation[] = "{}:\"~|<>?";
  static constexpr const char kPunctuation[] = "[];'`\\,./";
  if (character == 127 || character == kBackspace) return 14;
  if (character == kEnter) return 28;
  if (character == '\t') return 165;
  if (character == 0 || character >= 128) return 0;
  char key = LowerAscii(static_cast<char>(character));
  if (const char* shifted = std::strchr(kShiftedPunctuation, key)) {
    key = kPunctuation[shifted - kShiftedPunctuation];
  }
  if (const char* shifted = std::strchr(kShiftedDigits, key)) {
    key = kDigits[shifted - kShiftedDigits];
  }
  if (const char* digit = std::strchr(kDigits, key)) {
    return 120 + static_cast<int>(digit - kDigits);  // Alt-1 120 ... Alt-0 129, - 130, = 131
  }
  for (int row = 0; row < 3; ++row) {
    if (const char* place = std::strchr(kRows[row], key)) {
      return kRowStart[row] + static_cast<int>(place - kRows[row]);
    }
  }
  return 0;
}

}  // namespace

// Both forms of the cursor and editing keys, whichever mode the terminal's keypad is in,
// and the older forms of Home, End and F1-F4.
void CursesConsole::DefineKeys() {
  static constexpr struct {
    const char* sequence;
    int code;
  } kSequences[] = {
      {"\033[A", KEY_UP},      {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},
      {"\033OB", KEY_DOWN},    {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},    {"\033[F", KEY_END},    {"\033OF", KEY_END},
      {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},  {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)},
  };
  for (const auto& key : kSequences) define_key(key.sequence, key.code);
}

bool CursesConsole::NextInput(Input& input) {
  if (heldInput_) {
    input = *heldInput_;
    heldInput_.reset();
    return true;
  }
  wint_t code = 0;
  const int kind = wget_wch(stdscr, &code);
  if (kind == ERR) return false;
  input.functionKey = kind == KEY_CODE_YES;
  input.code = static_cast<std::uint32_t>(code);
  return true;
}

// Takes everything the terminal has sent so far into the key queue. ncurses has already
// waited its escape delay before it hands over an ESC, so a key that is there at once
// after it was typed with Alt.
void CursesConsole::Collect() {
  if (closed_ || suspended_ || lost_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!lookDue_ && now - lastLook_ < kLookAgain) return;
  lookDue_ = false;
  lastLook_ = now;
  const Scope scope(*this);
  Input input;
  bool typed = false;
  while (NextInput(input)) {
    typed = true;
    if (!input.functionKey && input.code == kEsc) {
      TakeEscape();
      continue;
    }
    TakeInput(input);
  }
  if (typed) FollowWindowSize();
  NoticeHangUp();
}

// A terminal that is not the program's controlling terminal sends no resize signal, so its
// size is looked at whenever a key comes from it.
void CursesConsole::FollowWindowSize() {
  winsize size{};
  if (ioctl(descriptor_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  drawnValid_ = false;
}

// ncurses reports a hung-up terminal as no key, while the descriptor stays readable.
void CursesConsole::NoticeHangUp() {
  pollfd state{descriptor_, POLLIN, 0};
  if (poll(&state, 1, 0) <= 0) return;
  if ((state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_ = true;
}

void CursesConsole::TakeEscape() {
  Input after;
  if (!NextInput(after)) {
    PushCharacter(kEsc);
    return;
  }
  const int scanCode =
      after.functionKey ? AltExtendedScanCode(after.code) : AltScanCode(after.code);
  if (scanCode != 0) {
    PushExtended(scanCode, true);
    return;
  }
  // ESC followed by something no Alt key gives (another ESC, say): the Esc key, and the
  // rest taken on its own.
  PushCharacter(kEsc);
  heldInput_ = after;
}

void CursesConsole::TakeInput(const Input& input) {
  if (input.functionKey) {
    if (input.code == KEY_RESIZE) {
      // The terminal's picture is gone: paint it all again at the next Present.
      clearok(curscr, TRUE);
      drawnValid_ = false;
      return;
    }
    if (input.code == KEY_BACKSPACE) {
      PushCharacter(kBackspace);
      return;
    }
    if (input.code == KEY_ENTER) {
      PushCharacter(kEnter);
      return;
    }
    if (const int alt = AltFunctionKeyScanCode(input.code); alt != 0) {
      PushExtended(alt, true);
      return;
    }
    const int scanCode = ExtendedScanCode(input.code);
    if (scanCode == 0) return;  // a key the PC keyboard has no code for
    PushExtended(scanCode, false);
    return;
  }
  if (input.code == 0) {  // Ctrl-@: on the PC an extended key of scan code 3
    PushExtended(3, false);
    return;
  }
  if (input.code == 127) {
    PushCharacter(kBackspace);
    return;
  }
  const std::optional<std::uint8_t> byte = Cp437ByteOf(input.code);
  if (!byte) return;  // a character the PC character set cannot hold
  PushCharacter(*byte);
}

void CursesConsole::PushCharacter(std::uint8_t byte) {
  keys_.push_back({std::string(1, static_cast<char>(byte)), false});
}

void CursesConsole::PushExtended(int scanCode, bool alt) {
  keys_.push_back({std::string{'\0', static_cast<char>(scanCode)}, alt});
}

bool CursesConsole::LocalKeyWaiting() noexcept {
  Collect();
  return !keys_.empty();
}

bool CursesConsole::AltKeyDown() noexcept {
  Collect();
  return !keys_.empty() && keys_.front().alt;
}

std::string CursesConsole::LocalKeyText() noexcept {
  Collect();
  if (keys_.empty()) return {};
  std::string text = std::move(keys_.front().text);
  keys_.pop_front();
  return text;
}

int CursesConsole::ReadLocalKey() noexcept {
  Collect();
  if (keys_.empty()) return 0;
  // A character as its byte, an extended key (NUL and its scan code) as its scan code negated.
  const std::string& text = keys_.front().text;
  const int value = text.size() == 1 ? static_cast<unsigned char>(text[0])
                                     : -static_cast<int>(static_cast<unsigned char>(text[1]));
  keys_.pop_front();
  return value;
}

}  // namespace pollwright
