// Choosing the line of a door started with a BBS's NODE SOCKET.
#include "app/host_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace pollwright {

HostStart ProbeHostStart(int socket) {
  HostStart start;
  // tcgetsid answers only for the caller's own controlling terminal; its session is the door's
  // own when the door leads it, as a child of forkpty does.
  start.onHostTerminal = isatty(STDIN_FILENO) == 1 && tcgetsid(STDIN_FILENO) == getpid();
  start.socketOpen = fcntl(socket, F_GETFD) >= 0;
  return start;
}

std::string ChooseHostLine(LaunchSettings& settings, const HostStart& start) {
  if (!settings.host || settings.line || settings.connect) return {};
  if (start.onHostTerminal) {
    settings.line = GivenLine{{STDIN_FILENO, STDOUT_FILENO},
                              "standard input and output (the BBS's terminal for the door)"};
    return {};
  }
  const int socket = settings.host->socket;
  const std::string named = "the BBS's SOCKET argument (" + std::to_string(socket) + ")";
  if (!start.socketOpen) return named + ": descriptor " + std::to_string(socket) + " is not open";
  settings.line = GivenLine{{socket, socket}, named};
  settings.telnet = true;
  return {};
}

}  // namespace pollwright
