// The door as a standalone telnet service, one node per connection, run the way the README
// shows with socat, and called by Debian's telnet client itself on a pseudo-terminal: the
// client is switched to character mode with no local echo of its own, both title screens are
// shown, every key arrives once, 0xFF in a screen file and a topic reaches the client's
// terminal as one 0xFF, and leaving the door ends the connection.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "poll_call.h"
#include "support/listening_port.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

// A program of the test's, killed and reaped at the end if it still runs.
class Spawned {
 public:
  explicit Spawned(pid_t pid) : pid_(pid) {}
  ~Spawned() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

void Exec(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// socat listening on a loopback port of its own and starting the door for each connection,
// with the README's socat line (and the systemd service's command line).
pid_t StartService(const DoorDirectory& directory) {
  const std::string dir = directory.Path().string();
  const std::string errors = dir + "/.service-stderr";
  const std::string door = std::string(POLLWRIGHT_BINARY) + " --telnet --line-fd stdio -p " + dir +
                           " " + dir + "/DOOR32.SYS";
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setsid();
  dup2(open("/dev/null", O_RDWR), 0);
  dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  for (char** e = environ; *e != nullptr;) {
    const std::string entry = *e;
    if (entry.rfind("POLLWRIGHT_", 0) != 0) {
      ++e;
      continue;
    }
    unsetenv(entry.substr(0, entry.find('=')).c_str());
  }
  Exec({"socat", "TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork", "EXEC:" + door});
  return -1;
}

// The telnet client on a terminal of its own (cooked, echoing, as a user's terminal starts).
pid_t StartClient(int port, int& master) {
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid != 0) return pid;
  setenv("TERM", "ansi", 1);
  Exec({"telnet", "127.0.0.1", std::to_string(port)});
  return -1;
}

// What the client's terminal received, read as it comes.
class ClientScreen {
 public:
  explicit ClientScreen(int master) : master_(master) {}
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (bytes_.find(text, from_) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      bytes_.append(buffer, static_cast<std::size_t>(n));
    }
    from_ = bytes_.find(text, from_) + text.size();
    return true;
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Where the last text waited for ends in Bytes().
  std::size_t Mark() const { return from_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  int master_;
  std::string bytes_;
  std::size_t from_ = 0;
};

void WriteServiceDirectory(const DoorDirectory& directory) {
  PreparePollDirectory(directory);
  directory.Write("title.dat", "\x1b[1;36mFIRST TITLE SCREEN [\xff\xfb\x01]\r\n\x1a");
  directory.Write("TOPICS.DAT", TopicBytes("Sam Seed", "Price \xff 5", {"Yes", "No"}));
  // The one caller of a service without log-in.
  directory.Write("DOOR32.SYS",
                  "2\r\n0\r\n38400\r\nPollwright telnet service\r\n1\r\nGuest\r\n"
                  "Guest\r\n10\r\n60\r\n1\r\n1\r\n");
}

TEST(TelnetService, TheTelnetClientMeetsTheDoorInCharacterModeWithoutLocalEcho) {
  DoorDirectory directory("telnet-service");
  WriteServiceDirectory(directory);
  Spawned service(StartService(directory));
  const int port = ListeningPortOf(service.Pid());
  ASSERT_NE(port, 0) << directory.Read(".service-stderr");
  int master = -1;
  Spawned client(StartClient(port, master));
  ClientScreen screen(master);

  ASSERT_TRUE(screen.WaitFor("FIRST TITLE SCREEN [")) << screen.Bytes();
  ASSERT_TRUE(screen.WaitFor("]")) << screen.Bytes();
  EXPECT_TRUE(screen.Bytes().find("[\xff\xfb\x01]") != std::string::npos) << "one 0xFF, as text";
  screen.Type("x");
  ASSERT_TRUE(screen.WaitFor("SECOND TITLE SCREEN")) << screen.Bytes();
  screen.Type("y");
  ASSERT_TRUE(screen.WaitFor("eturn To BBS...")) << screen.Bytes();

  screen.Type("L");
  ASSERT_TRUE(screen.WaitFor("Press a key...")) << screen.Bytes();
  EXPECT_TRUE(screen.Bytes().find("Price \xff 5") != std::string::npos) << "one 0xFF";
  screen.Type(" ");
  ASSERT_TRUE(screen.WaitFor("eturn To BBS..."));

  screen.Type("A");
  ASSERT_TRUE(screen.WaitFor("Add a new topic?"));
  screen.Type("Y");
  ASSERT_TRUE(screen.WaitFor("Enter your topic:"));
  // Character mode: each key is shown before Enter is typed, and only once: the door's echo is
  // the only one (a client in line mode shows its own echo and sends nothing until Enter).
  const std::size_t field = screen.Mark();
  for (const char key : std::string("xyz")) {
    screen.Type(std::string(1, key));
    ASSERT_TRUE(screen.WaitFor(std::string(1, key))) << screen.Bytes();
  }
  screen.Type("\r");
  ASSERT_TRUE(screen.WaitFor("Choice 1:")) << screen.Bytes();
  const std::string shown = screen.Bytes().substr(field, screen.Mark() - field);
  for (const char key : std::string("xyz")) {
    EXPECT_EQ(std::count(shown.begin(), shown.end(), key), 1) << key << " in " << shown;
  }
  screen.Type("Yes\r\r");
  ASSERT_TRUE(screen.WaitFor("Are You Sure?"));
  screen.Type("Y");
  ASSERT_TRUE(screen.WaitFor("eturn To BBS..."));
  EXPECT_EQ(directory.Read("TOPICS.DAT").substr(455, 30 + 65),
            Padded("Guest", 30) + Padded("xyz", 65));

  screen.Type("R");
  EXPECT_TRUE(screen.WaitFor("Connection closed by foreign host.")) << screen.Bytes();
}

}  // namespace
}  // namespace pollwright::testing
