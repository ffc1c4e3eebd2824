// The BBS's own connection to the caller as the door's line.
#include "serial/descriptor_line_port.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pollwright {

namespace {

bool ParseNumber(std::string_view text, int& number) {
  if (text.empty() || text.size() > 9) return false;
  number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

std::string DescriptorName(int fd) { return "descriptor " + std::to_string(fd); }

}  // namespace

std::optional<LineDescriptors> ParseLineDescriptors(std::string_view text) {
  if (text == "0" || text == "stdio") return LineDescriptors{STDIN_FILENO, STDOUT_FILENO};
  int fd = 0;
  if (!ParseNumber(text, fd)) return std::nullopt;
  return LineDescriptors{fd, fd};
}

std::unique_ptr<DescriptorLinePort> DescriptorLinePort::Open(LineDescriptors line,
                                                             std::string& error, LineOwner owner) {
  // Everything is looked at before anything is changed, so that two descriptors of one open
  // file (standard input and output on one terminal) are both put back as they were found.
  Found readFound{line.read};
  Found writeFound{line.write};
  if (!Inspect(readFound, true, error)) return nullptr;
  if (line.write == line.read) {
    writeFound = readFound;  // one descriptor both ways: looked at once
    if (!CheckAccess(writeFound, false, error)) return nullptr;
  } else if (!Inspect(writeFound, false, error)) {
    return nullptr;
  }
  std::unique_ptr<DescriptorLinePort> port(new DescriptorLinePort(readFound, writeFound, owner));
  port->TakeOver();
  return port;
}

bool DescriptorLinePort::Inspect(Found& found, bool forReading, std::string& error) {
  found.statusFlags = fcntl(found.fd, F_GETFL);
  found.descriptorFlags = fcntl(found.fd, F_GETFD);
  if (found.statusFlags < 0 || found.descriptorFlags < 0) {
    error = DescriptorName(found.fd) + " is not open: " + std::strerror(errno);
    return false;
  }
  if (!CheckAccess(found, forReading, error)) return false;
  struct stat status {};
  found.looked = fstat(found.fd, &status) == 0;
  found.socket = found.looked && S_ISSOCK(status.st_mode);
  found.device = found.looked ? status.st_rdev : 0;
  // Every terminal is a character device; one that could not be looked at is asked.
  found.mayBeTerminal = !found.looked || S_ISCHR(status.st_mode);
  return true;
}

bool DescriptorLinePort::CheckAccess(const Found& found, bool forReading, std::string& error) {
  const int access = found.statusFlags & O_ACCMODE;
  if (forReading && access == O_WRONLY) {
    error = DescriptorName(found.fd) + " is not open for reading";
    return false;
  }
  if (!forReading && access == O_RDONLY) {
    error = DescriptorName(found.fd) + " is not open for writing";
    return false;
  }
  return true;
}

DescriptorLinePort::DescriptorLinePort(const Found& readFound, const Found& writeFound,
                                       LineOwner owner)
    : BufferedLinePort(readFound.fd, writeFound.fd),
      readFound_(readFound),
      writeFound_(writeFound),
      owner_(owner) {}

DescriptorLinePort::~DescriptorLinePort() { Close(); }

bool DescriptorLinePort::IsTerminal(const Found& found) {
  return found.mayBeTerminal && isatty(found.fd);
}

bool DescriptorLinePort::SameTerminal(const Found& first, const Found& second) {
  return first.looked && second.looked && first.device == second.device;
}

void DescriptorLinePort::TakeOver() {
  for (const Found* found : {&readFound_, &writeFound_}) {
    if (found == &writeFound_ && SameDescriptor()) break;
    // A flag the descriptor was found with is not set again.
    if ((found->statusFlags & O_NONBLOCK) == 0) {
      fcntl(found->fd, F_SETFL, found->statusFlags | O_NONBLOCK);
    }
    // The standard streams are the business of whoever starts the sysop's shell; any other
    // descriptor of the line must not reach it.
    if (found->fd > STDERR_FILENO && (found->descriptorFlags & FD_CLOEXEC) == 0) {
      fcntl(found->fd, F_SETFD, found->descriptorFlags | FD_CLOEXEC);
    }
  }
  if (IsTerminal(readFound_)) readTerminal_.Enter(readFound_.fd, false);
  if (SameDescriptor() || !IsTerminal(writeFound_)) return;
  if (readTerminal_.Active() && SameTerminal(readFound_, writeFound_)) return;
  writeTerminal_.Enter(writeFound_.fd, false);
}

void DescriptorLinePort::SetDtr(bool on) {
  if (on || !IsOpen()) return;
  // What was sent before the hang-up still reaches the caller.
  Flush();
  // The BBS decides what becomes of its own connection once the door has returned.
  if (owner_ == LineOwner::Bbs) return;
  if (writeFound_.socket) shutdown(writeFound_.fd, SHUT_RDWR);
  if (!SameDescriptor() && readFound_.socket) shutdown(readFound_.fd, SHUT_RDWR);
}

void DescriptorLinePort::Close() {
  if (!IsOpen()) return;
  Flush();
  writeTerminal_.Restore(false);
  readTerminal_.Restore(false);
  for (const Found* found : {&writeFound_, &readFound_}) {
    if (found == &readFound_ && SameDescriptor()) break;
    fcntl(found->fd, F_SETFL, found->statusFlags);
    fcntl(found->fd, F_SETFD, found->descriptorFlags);
  }
  MarkClosed();
  if (owner_ != LineOwner::Door) return;
  close(readFound_.fd);
  if (!SameDescriptor()) close(writeFound_.fd);
}

}  // namespace pollwright
