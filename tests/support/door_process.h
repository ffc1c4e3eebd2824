// The door as a real process for end-to-end tests: build/pollwright started in a door
// directory of the test's own, with a pseudo-terminal (or a socket) as the caller's line and
// another pseudo-terminal as the sysop's console. The test plays the caller and the sysop,
// reads both screens through real terminal emulators and waits for expected states with a
// time bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/telnet_client_bytes.h"
#include "support/terminal_view.h"

namespace pollwright::testing {

// A fresh, empty door directory under the temporary directory, removed by the destructor.
class DoorDirectory {
 public:
  explicit DoorDirectory(std::string_view name);
  ~DoorDirectory();
  const std::filesystem::path& Path() const { return path_; }
  // The runtime directory (XDG_RUNTIME_DIR) the door and the sysop's tools are given: a
  // sibling of the door directory, so their console sockets are the test's own.
  const std::filesystem::path& RuntimePath() const { return runtimePath_; }
  // Writes a file of the door directory (bytes as given).
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // "pollcfg.dat" with the given three lines, CR LF ended.
  void WriteConfig(std::string_view titleName, std::string_view titleLine,
                   std::string_view dropFilePath) const;
  // Plain screen files "title.dat", "title2.dat" and "main.dat" with a recognisable line each.
  void WriteScreens() const;
  // A DOOR.SYS as BBS software writes it (CR LF lines, 52 lines) for the given caller.
  void WriteDoorSys(const std::string& name, int port, std::string_view userName, int minutesLeft,
                    bool ansi) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path runtimePath_;
};

enum class LineKind {
  None,       // no caller's line (local session, or the drop file names a device that isn't there)
  SerialPty,  // a pseudo-terminal as serial device COM<port>: POLLWRIGHT_COM<port>
  Socket,     // a connected socket as the BBS's line, at descriptor 3 and named by
              // POLLWRIGHT_LINE_FD unless the options say otherwise
  ControllingTerminal,  // a pseudo-terminal that is the door's controlling terminal, at the
                        // same descriptor and named the same way as a socket line
  StandardStreams,      // a pseudo-terminal that is the door's controlling terminal and its
                        // standard input and output, as a BBS's forkpty leaves it; named by
                        // nothing
  Listener,  // the door connects to the test: a loopback port of the test's own, given to the
             // door as --connect 127.0.0.1:PORT; the connection it makes is the caller's end
};

struct DoorOptions {
  LineKind line = LineKind::SerialPty;
  int port = 2;                    // the COM port the drop file names (SerialPty)
  int socketDescriptor = 3;        // the descriptor number of the door's end of the socket (Socket)
  bool socketNamed = true;         // POLLWRIGHT_LINE_FD names that descriptor; else only the drop
                                   // file (DOOR32.SYS) can tell the door where its caller is
  bool console = true;             // a pseudo-terminal as the sysop's console; else none
  bool consoleUnset = false;       // POLLWRIGHT_CONSOLE left unset: the door chooses for itself
  bool consoleForAnyUser = false;  // the console open to every user, for a door run as another
  bool callerUtf8 = false;         // the caller's terminal reads UTF-8 (else one byte, one cell)
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> wrapper;    // a command to run the door under, e.g. faketime
  std::string program;                 // the door's executable; empty: the one this build made
  std::vector<std::string> arguments;  // the door's command line after its name
  // The caller's end speaks telnet: the commands the door sends are taken out (and kept, see
  // CallerCommands) before the caller's terminal shows the rest.
  bool telnetCaller = false;
  // Socket: the test keeps the door's end of the socket open too, as a BBS keeps its relay
  // socket while the door runs (see BbsLine).
  bool bbsKeepsLine = false;
  std::filesystem::path startIn;  // where the door starts; empty: the door directory
  // StandardStreams: a connected socket open in the door at socketDescriptor too, as a BBS that
  // relays the caller itself leaves the caller's socket open in a door it runs on a terminal
  // (see SocketBeside).
  bool socketBeside = false;
};

class DoorProcess {
 public:
  DoorProcess(const DoorDirectory& directory, DoorOptions options = {});
  ~DoorProcess();  // kills the door if it still runs
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // What the caller's terminal and the sysop's console show.
  TerminalView& Caller() { return caller_; }
  TerminalView& Sysop() { return sysop_; }
  // Every byte the caller received so far.
  const std::string& CallerBytes() const { return callerBytes_; }
  // With a telnet caller: the caller's text among those bytes, as the client reads it.
  const std::string& CallerText() const { return callerText_; }
  // With a telnet caller: every command the door sent, in order, as sent.
  const std::string& CallerCommands() const { return telnet_.Commands(); }
  // With bbsKeepsLine: the BBS's own descriptor of the door's end of the socket.
  int BbsLine() const { return bbsLine_; }
  // With socketBeside: the far end of that socket, and the test's own descriptor of the
  // door's end (what the door left unread is still there to read).
  int SocketBeside() const { return besideFar_; }
  int SocketBesideDoorEnd() const { return besideNear_; }
  // Whether the caller's side of the line has seen its end (the door shut it down or closed
  // it), after pumping what was still there to read.
  bool CallerLineEnded();

  // The caller types bytes on the line; the sysop types on the console.
  void CallerTypes(std::string_view bytes);
  void SysopTypes(std::string_view bytes);
  // The caller's side of the connection goes away.
  void HangUpLine();
  // The console's terminal takes a new size, as when its window is resized.
  void ResizeConsole(int rows, int columns);

  // Reads whatever arrives on the line and the console for up to `slice`.
  void Pump(std::chrono::milliseconds slice = std::chrono::milliseconds(20));
  // Pumps until `done` holds; false when `limit` passed first.
  bool WaitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForCaller(std::string_view text,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForSysop(std::string_view text,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The exit status once the door has ended; empty when it still runs after `limit`.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool Running();
  pid_t Pid() const { return pid_; }
  // What the door wrote to its standard error.
  std::string Errors() const;

 private:
  void Start(const DoorDirectory& directory);
  void Reap(bool block);
  // In the test, once the door runs: the ends of the line the test keeps (the BBS's copy of
  // the door's end too, with bbsKeepsLine), non-blocking; the door's connection to `listener`.
  void KeepTestEnds(int childLine, int listener);
  // Listener: the door's connection, once it has made it.
  void AcceptDoor(int listener);
  void CallerReceived(const std::string& bytes);

  DoorOptions options_;
  std::unique_ptr<PseudoTerminal> linePty_;
  std::unique_ptr<PseudoTerminal> consolePty_;
  int socket_ = -1;   // the caller's end of a socket line
  int bbsLine_ = -1;  // the BBS's copy of the door's end (bbsKeepsLine)
  int besideFar_ = -1;   // socketBeside: the far end
  int besideNear_ = -1;  // socketBeside: the test's copy of the door's end
  bool callerEnded_ = false;
  TelnetClientBytes telnet_;
  TerminalView caller_;
  TerminalView sysop_{true};
  std::string callerBytes_;
  std::string callerText_;
  std::filesystem::path errorsPath_;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
};

}  // namespace pollwright::testing
