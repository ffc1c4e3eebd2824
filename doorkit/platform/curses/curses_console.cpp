// The console's terminal and display: opening it with ncursesw, drawing TextScreen's changed
// cells as glyphs in PC colours, handing the terminal to a shell and back, closing it.
#include "doorkit/platform/curses/curses_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "charset/cp437_glyphs.h"
#include "doorkit/platform/curses/curses_colour_formats.h"

namespace pollwright {
namespace {

// The locale for the terminal's characters: the environment's when it is UTF-8, else a
// UTF-8 one, so the glyphs reach the console whatever the program's locale is.
locale_t Utf8Locale() {
  for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    const locale_t candidate = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (candidate == static_cast<locale_t>(nullptr)) continue;
    if (std::strcmp(nl_langinfo_l(CODESET, candidate), "UTF-8") == 0) return candidate;
    freelocale(candidate);
  }
  return static_cast<locale_t>(nullptr);
}

// TERM first; then common types, so an unset or unknown TERM still gives a console.
std::vector<std::string> TerminalTypes() {
  std::vector<std::string> types;
  if (const char* term = std::getenv("TERM"); term != nullptr && *term != '\0') {
    types.emplace_back(term);
  }
  for (const char* fallback : {"xterm-256color", "xterm", "ansi", "vt100"}) {
    types.emplace_back(fallback);
  }
  return types;
}

// A terminal type the console can draw on: it must be able to place the cursor.
bool CanAddress() {
  const char* address = tigetstr("cup");
  return address != nullptr && address != reinterpret_cast<char*>(-1);
}

screen* OpenTerminal(std::FILE* file, std::string& error) {
  for (const std::string& type : TerminalTypes()) {
    screen* terminal = newterm(type.c_str(), file, file);
    if (terminal == nullptr) continue;
    set_term(terminal);
    if (CanAddress()) return terminal;
    delscreen(terminal);
  }
  error = "No usable terminal type for the console (TERM is unknown or cannot place the cursor)";
  return nullptr;
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses' terms.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

CursesConsole::Scope::Scope(locale_t utf8, screen* terminal)
    : previous_(utf8 != static_cast<locale_t>(nullptr) ? uselocale(utf8)
                                                       : static_cast<locale_t>(nullptr)) {
  if (terminal != nullptr) set_term(terminal);
}

CursesConsole::Scope::~Scope() {
  if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
}

std::unique_ptr<CursesConsole> CursesConsole::Open(const std::string& devicePath,
                                                   std::string& error) {
  const int descriptor = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = "The console " + devicePath + " cannot be opened: " + std::strerror(errno);
    return nullptr;
  }
  auto found = std::make_unique<termios>();
  if (tcgetattr(descriptor, found.get()) != 0) {
    error = "The console " + devicePath + " is not a terminal";
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "r+");
  if (file == nullptr) {
    error = "The console " + devicePath + " cannot be opened: " + std::strerror(errno);
    close(descriptor);
    return nullptr;
  }
  const locale_t utf8 = Utf8Locale();
  screen* terminal = nullptr;
  {
    const Scope scope(utf8, nullptr);
    terminal = OpenTerminal(file, error);
  }
  if (terminal == nullptr) {
    tcsetattr(descriptor, TCSADRAIN, found.get());
    std::fclose(file);
    if (utf8 != static_cast<locale_t>(nullptr)) freelocale(utf8);
    return nullptr;
  }
  std::unique_ptr<CursesConsole> console(
      new CursesConsole(descriptor, file, terminal, utf8, std::move(found)));
  console->SetUpTerminal();
  return console;
}

CursesConsole::CursesConsole(int descriptor, std::FILE* file, screen* terminal, locale_t utf8,
                             std::unique_ptr<termios> found)
    : descriptor_(descriptor),
      file_(file),
      terminal_(terminal),
      utf8_(utf8),
      found_(std::move(found)) {}

CursesConsole::~CursesConsole() {
  Close();
  if (utf8_ != static_cast<locale_t>(nullptr)) freelocale(utf8_);
}

void CursesConsole::SetUpTerminal() {
  const Scope scope(*this);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  // Pending keys must not cut a redraw short: every Present draws all it was given.
  typeahead(-1);
  set_escdelay(50);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(1);
  SendUnprocessed();
  SetUpColours();
  MakeLooks();
  DefineKeys();
  // ncurses writes its output out at every cursor movement of an update until its screen
  // has once been left and taken again. Doing that now, before anything is drawn, lets
  // every later update leave in a few large writes instead of one a row.
  doupdate();
  endwin();
  doupdate();
}

// ncurses turns the line-end translation off but leaves the kernel's output processing on,
// which then looks at every byte of every update for nothing. Off, and kept as the console's
// own mode, so that the way back from a shell turns it off again.
void CursesConsole::SendUnprocessed() {
  termios modes{};
  if (tcgetattr(descriptor_, &modes) != 0) return;
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(descriptor_, TCSADRAIN, &modes) == 0) def_prog_mode();
}

// Sixteen foregrounds on eight backgrounds as colour pairs. Terminals with fewer than 16
// colours show a bright foreground as bold. The usual 8-colour terminals offer 64 pairs of
// which pair 0 is their own default colours: there grey on black, the commonest cell, takes
// pair 0. Without colour, bright is bold and a coloured background is reverse video.
void CursesConsole::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
    colours_ = ColourScheme::kSixteen;
  } else if (COLOR_PAIRS > 8 * 8) {
    colours_ = ColourScheme::kEight;
  } else if (COLOR_PAIRS == 8 * 8) {
    colours_ = ColourScheme::kEightShort;
  } else {
    return;
  }
  const int foregrounds = colours_ == ColourScheme::kSixteen ? 16 : 8;
  UseCountingColourFormats(foregrounds, 8);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const short pair = PairOf(foreground, background);
      if (pair == 0) continue;
      const short bright = foreground >= 8 ? 8 : 0;
      init_pair(pair, static_cast<short>(kCursesColour[foreground & 7] + bright),
                kCursesColour[background]);
    }
  }
}

short CursesConsole::PairOf(int foreground, int background) const {
  switch (colours_) {
    case ColourScheme::kNone:
      return 0;
    case ColourScheme::kSixteen:
      return static_cast<short>(1 + background * 16 + foreground);
    case ColourScheme::kEight:
      return static_cast<short>(1 + background * 8 + (foreground & 7));
    case ColourScheme::kEightShort: {
      const int index = background * 8 + (foreground & 7);
      if (index == 7) return 0;
      if (index == 0) return 7;
      return static_cast<short>(index);
    }
  }
  return 0;
}

void CursesConsole::MakeLooks() {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    attr_t attributes = (attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
    const bool bright = (foreground & 0x08) != 0;
    switch (colours_) {
      case ColourScheme::kSixteen:
        break;
      case ColourScheme::kEight:
      case ColourScheme::kEightShort:
        if (bright) attributes |= A_BOLD;
        break;
      case ColourScheme::kNone:
        if (bright) attributes |= A_BOLD;
        if (background != 0) attributes |= A_REVERSE;
        break;
    }
    looks_[static_cast<std::size_t>(attribute)] = {attributes, PairOf(foreground, background)};
  }
}

void CursesConsole::PlaceCursor(const TextScreen& screen) {
  const int row = layout_.TerminalRow(screen.VisibleRow());
  const int lastRow = std::max(std::min(layout_.height, TextScreen::kRows), 1);
  const int column = std::clamp(screen.VisibleColumn(), 1, std::max(layout_.ShownColumns(), 1));
  wmove(stdscr, (row != 0 ? row : lastRow) - 1, column - 1);
}

void CursesConsole::FollowSize() {
  if (layout_.height == LINES && layout_.width == COLS) return;
  layout_ = ConsoleLayout{LINES, COLS};
  drawnValid_ = false;
  // What stood outside the new layout (a larger screen's bottom, an old note) goes.
  werase(stdscr);
}

Cell CursesConsole::ShownCell(const TextScreen& screen, int row, int column) const {
  if (row == hintPlace_.row && column >= hintPlace_.column &&
      column < hintPlace_.column + static_cast<int>(hint_.size())) {
    const Cell under = screen.At(row, column);
    return Cell{
        static_cast<std::uint8_t>(hint_[static_cast<std::size_t>(column - hintPlace_.column)]),
        under.attribute};
  }
  return screen.At(row, column);
}

void CursesConsole::DrawCells(const TextScreen& screen) {
  hintPlace_ = PlaceHint(layout_, screen, hint_);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const int shownRow = layout_.TerminalRow(row);
    if (shownRow != 0) DrawRow(screen, row, shownRow);
  }
}

void CursesConsole::DrawRow(const TextScreen& screen, int row, int shownRow) {
  std::array<cchar_t, TextScreen::kColumns> run;
  int runColumn = 0;
  int length = 0;
  const auto drawRun = [&] {
    if (length > 0) mvwadd_wchnstr(stdscr, shownRow - 1, runColumn - 1, run.data(), length);
    length = 0;
  };
  Cell* drawn = &drawn_[static_cast<std::size_t>(row - 1) * TextScreen::kColumns];
  const int shownColumns = layout_.ShownColumns();
  for (int column = 1; column <= shownColumns; ++column) {
    const Cell cell = ShownCell(screen, row, column);
    Cell& was = drawn[column - 1];
    if (drawnValid_ && was == cell) {
      drawRun();
      continue;
    }
    if (length == 0) runColumn = column;
    // Always the glyph as a wide character: a byte of the screen never reaches the terminal
    // as itself, so no control code can act on it.
    const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(cell.character)), L'\0'};
    const CellLook look = looks_[cell.attribute];
    setcchar(&run[static_cast<std::size_t>(length++)], glyph, look.attributes, look.pair, nullptr);
    was = cell;
  }
  drawRun();
}

// Plain text in reverse video: the note is the console's own, not part of the screen.
void CursesConsole::DrawNote() {
  if (!layout_.TooSmall() || layout_.height < 1) return;
  const std::string note = layout_.Note();
  wmove(stdscr, layout_.height - 1, 0);
  wclrtoeol(stdscr);
  wattr_set(stdscr, A_REVERSE, 0, nullptr);
  waddnstr(stdscr, note.c_str(), static_cast<int>(note.size()));
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void CursesConsole::Present(const TextScreen& screen) noexcept {
  if (closed_ || suspended_ || lost_) return;
  // A new size always comes with a key event that marks the drawing stale.
  if (drawnValid_ && drawnScreen_ == &screen && drawnGeneration_ == screen.Generation()) return;
  const Scope scope(*this);
  FollowSize();
  const bool whole = !drawnValid_;
  DrawCells(screen);
  if (whole) DrawNote();
  PlaceCursor(screen);
  wnoutrefresh(stdscr);
  doupdate();
  drawnValid_ = true;
  drawnScreen_ = &screen;
  drawnGeneration_ = screen.Generation();
}

void CursesConsole::SetStatusHint(std::string hint) {
  hint_ = std::move(hint);
  drawnValid_ = false;
}

void CursesConsole::Suspend() noexcept {
  if (closed_ || suspended_) return;
  const Scope scope(*this);
  endwin();
  suspended_ = true;
}

void CursesConsole::Resume() noexcept {
  if (closed_ || !suspended_) return;
  const Scope scope(*this);
  // The first update after endwin takes the terminal back (modes, keypad, screen) and
  // repaints it whole; the next Present then gives every cell again.
  clearok(curscr, TRUE);
  doupdate();
  suspended_ = false;
  drawnValid_ = false;
  lookDue_ = true;
}

void CursesConsole::Close() noexcept {
  if (closed_) return;
  closed_ = true;
  {
    const Scope scope(*this);
    if (!isendwin()) endwin();
    delscreen(terminal_);
  }
  terminal_ = nullptr;
  tcsetattr(descriptor_, TCSADRAIN, found_.get());
  std::fclose(file_);
  file_ = nullptr;
  descriptor_ = -1;
  keys_.clear();
}

int CursesConsole::Descriptor() const noexcept { return lost_ ? -1 : descriptor_; }

}  // namespace pollwright
