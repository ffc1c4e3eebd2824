// The emulated sysop's terminal behind a pseudo-terminal.
#include "console/console_terminal.h"

#include <poll.h>
#include <unistd.h>

namespace pollwright::testing {
namespace {

// Gives the palette index, -1 for the terminal's default and -2 for a direct RGB colour. The
// default is asked first because libvterm marks it with a flag on top of an indexed or RGB value.
int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

// libvterm calls this from inside vterm_input_write, where Read already holds the mutex; locking
// here would deadlock.
int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto& view = *static_cast<EmulatedScreen*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      view.cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_ALTSCREEN:
      view.altScreen = value->boolean != 0;
      break;
    case VTERM_PROP_TITLE:
      view.title = value->string != nullptr ? value->string : "";
      break;
    default:
      break;
  }
  // Nonzero tells libvterm the property was accepted; on 0 it would not store the new value.
  return 1;
}

}  // namespace

EmulatedCell EmulatedScreen::At(int row, int column) const {
  VTermScreenCell cell{};
  EmulatedCell out;
  // A position off the grid gives a default cell, which looks just like a blank one.
  if (!vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell)) return out;
  out.codePoint = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.foreground = PaletteIndex(cell.fg, true);
  out.background = PaletteIndex(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.blink = cell.attrs.blink != 0;
  out.reverse = cell.attrs.reverse != 0;
  return out;
}

int EmulatedScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm), &pos);
  return pos.row + 1;
}

int EmulatedScreen::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm), &pos);
  return pos.col + 1;
}

// Looks at the attributes the next text would get, not at cells already drawn. Underline, italic
// and the like are not checked.
bool EmulatedScreen::PenIsDefault() const {
  VTermState* state = vterm_obtain_state(vterm);
  VTermValue value{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_BG(&value.color)) return false;
  for (VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attribute, &value);
    if (value.boolean != 0) return false;
  }
  return true;
}

ConsoleTerminal::ConsoleTerminal() {
  view_.vterm = vterm_new(25, 80);
  vterm_set_utf8(view_.vterm, 1);
  view_.screen = vterm_obtain_screen(view_.vterm);
  // libvterm keeps the pointer to the callbacks, so they live in a member. They are set before the
  // reset so that the initial properties reach view_.
  callbacks_.settermprop = SetTermProp;
  vterm_screen_set_callbacks(view_.screen, &callbacks_, &view_);
  // Without this libvterm refuses the switch to the alternate screen and altScreen would stay
  // false.
  vterm_screen_enable_altscreen(view_.screen, 1);
  vterm_screen_reset(view_.screen, 1);
  // Started last, since the thread uses everything set up above.
  reader_ = std::thread([this] { Read(); });
}

ConsoleTerminal::~ConsoleTerminal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Joined with the mutex released, because Read needs it to see stop_, and before the emulator it
  // feeds is freed.
  reader_.join();
  vterm_free(view_.vterm);
}

void ConsoleTerminal::Read() {
  char buffer[16384];
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    pollfd ready{pty_.Master(), POLLIN, 0};
    // The lock is not held while polling, so tests can read the screen; the 20 ms limit bounds how
    // late stop_ is noticed.
    if (poll(&ready, 1, 20) <= 0) continue;
    const ssize_t n = read(pty_.Master(), buffer, sizeof buffer);
    std::unique_lock lock(mutex_);
    if (n <= 0) {  // nothing to read though poll said so (a hang-up): wait for the end
      // A hung-up descriptor makes poll return at once, so without this pause the loop would spin.
      changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
      continue;
    }
    // Emulator and byte log change under one lock, so a test sees them in step.
    vterm_input_write(view_.vterm, buffer, static_cast<std::size_t>(n));
    view_.received.append(buffer, static_cast<std::size_t>(n));
    changed_.notify_all();
  }
}

bool ConsoleTerminal::WaitFor(const std::function<bool(const EmulatedScreen&)>& done,
                              std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The condition is tried before any waiting and once more at the limit. It runs under the mutex,
  // so `done` must not call With or WaitFor.
  return changed_.wait_for(lock, limit, [&] { return done(view_); });
}

}  // namespace pollwright::testing
