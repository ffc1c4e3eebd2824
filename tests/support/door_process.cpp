// Running the door as a process with real pseudo-terminals and sockets around it.
#include "support/door_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

namespace fs = std::filesystem;

// What `fd` holds now; `ended` is set when it reports its end.
std::string ReadWhatIsThere(int fd, bool& ended) {
  std::string out;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) ended = true;
    // A failed read ends the loop without setting `ended`: on a non-blocking descriptor that is
    // the ordinary "nothing more just now". Only a read of 0 bytes counts as the end.
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // A short read is taken to mean the descriptor is drained: 10000 waiting bytes come as 8192
    // and then 1808. After an exactly full buffer the loop reads again, which would block if
    // KeepTestEnds had not made the descriptor non-blocking.
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
  return out;
}

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  // Partial writes move `done` forward. When the descriptor is full, the loop waits up to 100 ms
  // for room and tries again from the same place, for as long as that takes.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;  // the door has gone: nothing more to deliver
    }
    done += static_cast<std::size_t>(n);
  }
}

// A socket listening on a loopback port the system chose; gives the port.
int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The address still has port 0 here, which lets bind pick a free port, and getsockname then
  // overwrites it with the real one. The `||` chain keeps the calls in order and stops at the
  // first failure, so errno belongs to that call.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 1) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "listen on loopback");
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

DoorDirectory::DoorDirectory(std::string_view name) {
  // The process id separates test programs running at once, and the low 24 bits of the object's
  // address separate directories within one program.
  path_ = fs::temp_directory_path() /
          ("pollwright-" + std::string(name) + "-" + std::to_string(getpid()) + "-" +
           std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0xffffff));
  runtimePath_ = path_.string() + "-run";
  // An earlier run that was killed may have left the same names behind, so both trees are cleared
  // before they are made. Errors here throw, unlike in the destructor.
  fs::remove_all(path_);
  fs::remove_all(runtimePath_);
  fs::create_directories(path_);
  fs::create_directories(runtimePath_);
}

DoorDirectory::~DoorDirectory() {
  // The overloads taking an error_code do not throw for file system errors, which would end the
  // program if they left a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  fs::remove_all(runtimePath_, ignored);
}

void DoorDirectory::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DoorDirectory::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // A file that cannot be opened reads as an empty string, so use Exists to tell a missing file
  // from an empty one.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DoorDirectory::Exists(const std::string& name) const { return fs::exists(path_ / name); }

void DoorDirectory::WriteConfig(std::string_view titleName, std::string_view titleLine,
                                std::string_view dropFilePath) const {
  Write("pollcfg.dat", std::string(titleName) + "\r\n" + std::string(titleLine) + "\r\n" +
                           std::string(dropFilePath) + "\r\n");
}

void DoorDirectory::WriteScreens() const {
  // Each screen has its own wording and colour, so a test can tell which one was shown. The
  // closing 0x1A is the DOS end-of-file character.
  Write("title.dat", "\x1b[1;36mFIRST TITLE SCREEN\r\n\x1a");
  Write("title2.dat", "\x1b[1;35mSECOND TITLE SCREEN\r\n\x1a");
  Write("main.dat", "\x1b[1;34mMAIN MENU BACKGROUND\r\n\x1a");
}

void DoorDirectory::WriteDoorSys(const std::string& name, int port, std::string_view userName,
                                 int minutesLeft, bool ansi) const {
  // The position of a line is its meaning, so adding or dropping one shifts all that follow. Port
  // 2 gives "COM2:", and 30 minutes appear twice, as "1800" seconds and then "30". The user name
  // also appears twice.
  const std::string lines[] = {"COM" + std::to_string(port) + ":",
                               "38400",
                               "8",
                               "1",
                               "N",
                               "Y",
                               "Y",
                               "Y",
                               "Y",
                               std::string(userName),
                               "Springfield, USA",
                               "555-555-1212",
                               "555-555-1213",
                               "SECRET",
                               "30",
                               "12",
                               "12/20/26",
                               std::to_string(minutesLeft * 60),
                               std::to_string(minutesLeft),
                               ansi ? "GR" : "NG",
                               "23",
                               "N",
                               "1,2,3",
                               "1",
                               "12/31/99",
                               "42",
                               "Z",
                               "3",
                               "7",
                               "0",
                               "9999",
                               "01/01/80",
                               "C:\\BBS\\",
                               "C:\\BBS\\GEN\\",
                               "Sysop",
                               std::string(userName),
                               "00:00",
                               "Y",
                               "Y",
                               "Y",
                               "7",
                               "0",
                               "12/20/26",
                               "19:02",
                               "18:00",
                               "32767",
                               "0",
                               "120",
                               "340",
                               "Regular caller",
                               "4",
                               "17"};
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  Write(name, bytes);
}

DoorProcess::DoorProcess(const DoorDirectory& directory, DoorOptions options)
    : options_(std::move(options)), caller_(options_.callerUtf8) {
  Start(directory);
}

DoorProcess::~DoorProcess() {
  // A door already reaped is not signalled, since its process id may by now belong to another
  // process. The blocking Reap after the kill leaves no zombie behind.
  if (pid_ > 0 && !exitStatus_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (socket_ >= 0) close(socket_);
  if (bbsLine_ >= 0) close(bbsLine_);
  if (besideFar_ >= 0) close(besideFar_);
  if (besideNear_ >= 0) close(besideNear_);
}

void DoorProcess::Start(const DoorDirectory& directory) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Settings of the test runner's own environment would otherwise reach the door and change
    // which line, console or runtime directory it uses.
    if (entry.rfind("POLLWRIGHT_", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
    environment.push_back(entry);
  }
  environment.push_back("XDG_RUNTIME_DIR=" + directory.RuntimePath().string());
  environment.push_back("TERM=xterm-256color");
  int childLine = -1;
  int listener = -1;
  // A copy, because the Listener case puts its own arguments in front of the test's.
  std::vector<std::string> arguments = options_.arguments;
  switch (options_.line) {
    case LineKind::None:
      break;
    case LineKind::SerialPty:
      // The door gets only a path here: port 2 becomes POLLWRIGHT_COM2=<slave path>. `childLine`
      // stays -1, so no descriptor is handed over.
      linePty_ = std::make_unique<PseudoTerminal>();
      environment.push_back("POLLWRIGHT_COM" + std::to_string(options_.port) + "=" +
                            linePty_->SlavePath());
      break;
    case LineKind::StandardStreams:
      linePty_ = std::make_unique<PseudoTerminal>();
      if (options_.socketBeside) {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
          throw std::system_error(errno, std::generic_category(), "socketpair");
        }
        besideFar_ = pair[0];
        besideNear_ = pair[1];
      }
      break;
    case LineKind::ControllingTerminal:
      // Only the pseudo-terminal is made here. The child opens its slave side after setsid,
      // because a terminal becomes the controlling one only for a session leader that has none
      // yet.
      linePty_ = std::make_unique<PseudoTerminal>();
      if (options_.socketNamed) {
        environment.push_back("POLLWRIGHT_LINE_FD=" + std::to_string(options_.socketDescriptor));
      }
      break;
    case LineKind::Listener: {
      int port = 0;
      // The port is already listening before the fork, so a door that connects at once is queued
      // until AcceptDoor takes the connection.
      listener = ListenOnLoopback(port);
      arguments.insert(arguments.begin(), {"--connect", "127.0.0.1:" + std::to_string(port)});
      break;
    }
    case LineKind::Socket: {
      int pair[2];
      // Close-on-exec keeps the test's end out of the door. If the door held a copy of it, closing
      // `socket_` in HangUpLine would not end the line.
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
      }
      socket_ = pair[0];
      childLine = pair[1];
      if (options_.socketNamed) {
        environment.push_back("POLLWRIGHT_LINE_FD=" + std::to_string(options_.socketDescriptor));
      }
      break;
    }
  }
  // `consoleUnset` wins over `console`: with both set, no console terminal is made and the
  // variable is not set here.
  if (options_.consoleUnset) {
    // The door decides by its controlling terminal.
  } else if (options_.console) {
    consolePty_ = std::make_unique<PseudoTerminal>();
    if (options_.consoleForAnyUser) chmod(consolePty_->SlavePath().c_str(), 0666);
    environment.push_back("POLLWRIGHT_CONSOLE=" + consolePty_->SlavePath());
  } else {
    environment.push_back("POLLWRIGHT_CONSOLE=none");
  }
  for (const auto& [name, value] : options_.environment) environment.push_back(name + "=" + value);

  // The wrapper comes first, then the program, then its arguments, so a wrapper of {"faketime",
  // "12:00"} runs the door as its own command.
  std::vector<std::string> command = options_.wrapper;
  command.push_back(options_.program.empty() ? POLLWRIGHT_BINARY : options_.program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  errorsPath_ = directory.Path() / ".door-stderr";

  // These arrays point into the strings of `command` and `environment`, so neither vector may
  // change from here until the exec. The closing null pointers mark the ends for execvpe.
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  // All strings the child needs are built before the fork, leaving it little more than system
  // calls to make. The error file stays in the door directory even when `startIn` points
  // elsewhere.
  const std::string dir =
      options_.startIn.empty() ? directory.Path().string() : options_.startIn.string();
  const std::string errors = errorsPath_.string();
  const int lineTarget = options_.socketDescriptor;
  const bool onStandardStreams = options_.line == LineKind::StandardStreams;
  const int beside = besideNear_;
  const std::string controllingTerminal =
      options_.line == LineKind::ControllingTerminal || onStandardStreams ? linePty_->SlavePath()
                                                                          : std::string();
  pid_ = fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) {
    setsid();  // no controlling terminal of the test runner's
    // Failures in the child show up as exit statuses: 126 when the directory cannot be entered,
    // 127 when the program cannot be run. `_exit` skips the exit handlers and buffered output
    // copied from the test runner.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    // Opened by the new session's leader, the terminal becomes its controlling terminal.
    if (!controllingTerminal.empty()) childLine = open(controllingTerminal.c_str(), O_RDWR);
    if (onStandardStreams) {
      dup2(childLine, 0);
      dup2(childLine, 1);
      close(childLine);
      // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
      // cleared by hand. If the near end is 7 and the target 3, dup2 makes 3 without the flag and
      // the exec closes 7. The line's own descriptor is treated the same way below.
      if (beside == lineTarget) {
        fcntl(lineTarget, F_SETFD, 0);
      } else if (beside >= 0) {
        dup2(beside, lineTarget);
      }
    } else if (childLine == lineTarget)
      fcntl(lineTarget, F_SETFD, 0);
    else if (childLine >= 0)
      dup2(childLine, lineTarget);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  KeepTestEnds(childLine, listener);
}

void DoorProcess::KeepTestEnds(int childLine, int listener) {
  // The caller's end sees the line end only when every copy of the door's end is closed or one
  // holder shuts it down. A copy left open here by accident would hide the door's exit.
  if (childLine >= 0 && options_.bbsKeepsLine) {
    bbsLine_ = childLine;
  } else if (childLine >= 0) {
    close(childLine);
  }
  // AcceptDoor must come before the next step, since it sets `socket_` and an accepted socket does
  // not start out non-blocking.
  if (listener >= 0) AcceptDoor(listener);
  if (socket_ >= 0) fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
  if (linePty_) fcntl(linePty_->Master(), F_SETFL, fcntl(linePty_->Master(), F_GETFL) | O_NONBLOCK);
  if (consolePty_) {
    fcntl(consolePty_->Master(), F_SETFL, fcntl(consolePty_->Master(), F_GETFL) | O_NONBLOCK);
  }
}

void DoorProcess::AcceptDoor(int listener) {
  pollfd p{listener, POLLIN, 0};
  // Waiting through WaitFor keeps the console drained and notices a door that ends without
  // connecting. In that case `revents` stays 0 and `socket_` stays -1.
  WaitFor([&] { return poll(&p, 1, 0) > 0 || exitStatus_.has_value(); });
  if (p.revents & POLLIN) socket_ = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
}

void DoorProcess::CallerTypes(std::string_view bytes) {
  if (linePty_) WriteAll(linePty_->Master(), bytes);
  if (socket_ >= 0) WriteAll(socket_, bytes);
}

void DoorProcess::SysopTypes(std::string_view bytes) {
  if (consolePty_) WriteAll(consolePty_->Master(), bytes);
}

void DoorProcess::ResizeConsole(int rows, int columns) {
  if (!consolePty_) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(consolePty_->Master(), TIOCSWINSZ, &size);
}

void DoorProcess::HangUpLine() {
  if (linePty_) {
    linePty_->ReleaseSlave();
    linePty_->CloseMaster();
  }
  if (socket_ >= 0) {
    close(socket_);
    // The number may be reused for another file once closed, so it is forgotten here to keep Pump,
    // CallerTypes and the destructor away from it.
    socket_ = -1;
  }
}

void DoorProcess::Pump(std::chrono::milliseconds slice) {
  pollfd fds[2];
  int count = 0;
  // Also serves below to tell the caller's bytes from the console's.
  int lineFd = -1;
  if (linePty_ && linePty_->Master() >= 0) lineFd = linePty_->Master();
  if (socket_ >= 0) lineFd = socket_;
  // A line that has ended stays readable: it is not waited on again.
  if (lineFd >= 0 && !callerEnded_) fds[count++] = pollfd{lineFd, POLLIN, 0};
  const int consoleFd = consolePty_ ? consolePty_->Master() : -1;
  if (consoleFd >= 0) fds[count++] = pollfd{consoleFd, POLLIN, 0};
  // With no descriptors to watch, poll simply sleeps for the slice. The door is reaped on a
  // timeout too, so a silent exit is still noticed.
  if (poll(fds, static_cast<nfds_t>(count), static_cast<int>(slice.count())) <= 0) {
    Reap(false);
    return;
  }
  for (int i = 0; i < count; ++i) {
    // A hang-up is reported without being asked for, and the last bytes or the end may still have
    // to be read then.
    if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
    bool ended = false;
    const std::string bytes = ReadWhatIsThere(fds[i].fd, ended);
    if (fds[i].fd == lineFd) {
      callerEnded_ = callerEnded_ || ended;
      CallerReceived(bytes);
    } else {
      sysop_.Feed(bytes);
    }
  }
  Reap(false);
}

void DoorProcess::CallerReceived(const std::string& bytes) {
  // The raw bytes are kept before telnet commands are taken out; the text and the terminal get
  // only what remains.
  callerBytes_ += bytes;
  const std::string text = options_.telnetCaller ? telnet_.Take(bytes) : bytes;
  callerText_ += text;
  caller_.Feed(text);
}

bool DoorProcess::CallerLineEnded() {
  if (!callerEnded_ && socket_ >= 0) Pump(std::chrono::milliseconds(0));
  return callerEnded_;
}

bool DoorProcess::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // Pump runs between checks, so `done` can test the screens, the bytes or the exit status.
  // Without it a door with much output would block on a full buffer.
  return WaitUntil(
      done, [this] { Pump(); }, limit);
}

bool DoorProcess::WaitForCaller(std::string_view text, std::chrono::milliseconds limit) {
  return WaitFor([&] { return caller_.Contains(text); }, limit);
}

bool DoorProcess::WaitForSysop(std::string_view text, std::chrono::milliseconds limit) {
  return WaitFor([&] { return sysop_.Contains(text); }, limit);
}

std::optional<int> DoorProcess::WaitForExit(std::chrono::milliseconds limit) {
  WaitFor([&] { return exitStatus_.has_value(); }, limit);
  // Whatever the door sent before it ended is still to be read.
  for (int i = 0; i < 5; ++i) Pump(std::chrono::milliseconds(1));
  return exitStatus_;
}

bool DoorProcess::Running() {
  // The stored status changes only through Reap, so it is refreshed before being tested.
  Reap(false);
  return !exitStatus_.has_value();
}

void DoorProcess::Reap(bool block) {
  if (pid_ <= 0 || exitStatus_) return;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  // With WNOHANG, waitpid gives 0 while the door runs, and the status is left empty.
  if (r != pid_) return;
  if (WIFEXITED(status)) {
    exitStatus_ = WEXITSTATUS(status);
  } else {
    // Death by a signal is given as a shell does: SIGKILL, number 9, becomes 137.
    exitStatus_ = 128 + WTERMSIG(status);
  }
}

std::string DoorProcess::Errors() const {
  // Read afresh at each call, so a running door may add more later. Once the DoorDirectory is
  // gone, so is the file, and the result is empty.
  std::ifstream in(errorsPath_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace pollwright::testing
