// The sysop's console on a real terminal, through ncursesw: TextScreen drawn cell by cell as
// code page 437 glyphs in PC colours, and the terminal's keys turned into PC key texts.
//
// The terminal is expected to speak UTF-8: the glyphs are written as Unicode characters,
// whatever the program's own locale is. Keys the terminal sends with an ESC prefix are Alt
// keys; an ESC with nothing after it within 50 ms is the Esc key. A terminal that hangs up
// leaves the door without a console.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <locale.h>

#include "doorkit/platform/curses/console_layout.h"
#include "doorkit/platform/sysop_console.h"
#include "doorkit/screen/text_screen.h"

struct screen;   // ncurses' SCREEN, kept out of this header with its macros
struct termios;  // the terminal's modes as found

namespace pollwright {

class CursesConsole final : public SysopConsole {
 public:
  // Opens the terminal device at `devicePath` as the console, taking the terminal type from
  // TERM, or a common type when TERM is unset or unknown. Null, with `error` set, when the
  // device cannot be opened or is no terminal.
  static std::unique_ptr<CursesConsole> Open(const std::string& devicePath, std::string& error);
  ~CursesConsole() override;
  CursesConsole(const CursesConsole&) = delete;
  CursesConsole& operator=(const CursesConsole&) = delete;

  // The program calls these from outside the console module, whose C++ run-time may be a
  // copy of its own: none lets an exception out (only running out of memory could throw, and
  // that ends the process here).
  void Present(const TextScreen& screen) noexcept override;
  void Suspend() noexcept override;
  void Resume() noexcept override;
  void Close() noexcept override;

  bool LocalKeyWaiting() noexcept override;
  std::string LocalKeyText() noexcept override;
  bool AltKeyDown() noexcept override;
  int ReadLocalKey() noexcept override;
  int Descriptor() const noexcept override;
  void InputMayHaveArrived() noexcept override { lookDue_ = true; }

  // A short text shown on the status rows over blank cells (a watcher's detach key), on
  // this console only; empty for none.
  void SetStatusHint(std::string hint);

 private:
  // One decoded key: its key text (a code page 437 byte, or NUL and a scan code) and whether
  // Alt was held.
  struct Key {
    std::string text;
    bool alt = false;
  };
  // One input event as ncurses gives it: a character, or a function key code.
  struct Input {
    bool functionKey = false;
    std::uint32_t code = 0;
  };

  // Makes this console's terminal the current one and UTF-8 the thread's character set for
  // the length of one call into ncurses. Before there is a terminal, only the character set.
  class Scope {
   public:
    explicit Scope(const CursesConsole& console) : Scope(console.utf8_, console.terminal_) {}
    Scope(locale_t utf8, screen* terminal);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    locale_t previous_;
  };

  CursesConsole(int descriptor, std::FILE* file, screen* terminal, locale_t utf8,
                std::unique_ptr<termios> found);
  void SetUpTerminal();
  // The console's bytes reach the terminal without the kernel's output processing.
  void SendUnprocessed();
  void SetUpColours();
  short PairOf(int foreground, int background) const;
  // The attributes and colour pair ncurses shows each PC attribute with, made once with the
  // pairs.
  void MakeLooks();
  void PlaceCursor(const TextScreen& screen);
  // Takes the terminal's present size; a new size means everything is drawn again.
  void FollowSize();
  void DrawCells(const TextScreen& screen);
  // Draws the changed cells of the screen's `row` on the terminal's `shownRow`, each run of
  // them in one call.
  void DrawRow(const TextScreen& screen, int row, int shownRow);
  // The cell shown for the screen's cell at (row, column): the hint where it stands.
  Cell ShownCell(const TextScreen& screen, int row, int column) const;
  void DrawNote();

  void DefineKeys();
  void Collect();
  void NoticeHangUp();
  void FollowWindowSize();
  bool NextInput(Input& input);
  void TakeInput(const Input& input);
  void TakeEscape();
  void PushCharacter(std::uint8_t byte);
  void PushExtended(int scanCode, bool alt);

  int descriptor_;
  std::FILE* file_;
  screen* terminal_;
  locale_t utf8_;
  std::unique_ptr<termios> found_;
  bool closed_ = false;
  bool suspended_ = false;
  // The terminal hung up (its window closed, say): nothing more is drawn or read, and no
  // descriptor is offered, so the door never wakes for a terminal that is gone.
  bool lost_ = false;

  enum class ColourScheme { kNone, kEight, kEightShort, kSixteen };
  ColourScheme colours_ = ColourScheme::kNone;
  struct CellLook {
    std::uint32_t attributes = 0;  // ncurses' attr_t
    short pair = 0;
  };
  std::array<CellLook, 256> looks_{};

  // What the terminal was last given, so a Present draws only the cells that changed.
  std::array<Cell, TextScreen::kRows * TextScreen::kColumns> drawn_{};
  bool drawnValid_ = false;
  const TextScreen* drawnScreen_ = nullptr;
  std::uint64_t drawnGeneration_ = 0;

  ConsoleLayout layout_;
  std::string hint_;
  HintPlace hintPlace_;

  // The terminal had nothing more to give at `lastLook_`: until the door's wait reports its
  // descriptor ready, or a tick has passed, asking ncurses again would only cost system calls.
  bool lookDue_ = true;
  std::chrono::steady_clock::time_point lastLook_{};

  std::deque<Key> keys_;
  std::optional<Input> heldInput_;
};

}  // namespace pollwright
