// Reading frames from and writing bytes to one watcher without ever waiting for it.
#include "doorkit/platform/watcher_link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pollwright {
namespace {

// Moves bytes between a non-blocking socket and two buffers: received bytes pass through the frame
// reader, and outgoing ones wait in a string whose first sent_ bytes are already written. End of
// stream, a hard socket error, a malformed frame or an overfull backlog all end in Close, after
// which the other calls do nothing.
constexpr std::size_t kReadSize = 4096;

}  // namespace

WatcherLink::~WatcherLink() { Close(); }

std::optional<Frame> WatcherLink::Receive() {
  if (Closed()) return std::nullopt;
  // One read can bring several frames, so those already buffered go out before the socket is read
  // again.
  if (std::optional<Frame> ready = NextFrame()) return ready;
  char buffer[kReadSize];
  const ssize_t got = recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Close();
    return std::nullopt;
  }
  if (got < 0) return std::nullopt;
  reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  return NextFrame();
}

std::optional<Frame> WatcherLink::NextFrame() {
  if (Closed()) return std::nullopt;
  std::string error;
  std::optional<Frame> frame = reader_.Next(error);
  if (!error.empty()) Close();
  return frame;
}

void WatcherLink::Send(std::string_view bytes) {
  if (Closed()) return;
  // Only unsent bytes count: 200 KiB waiting plus 60 KiB new exceeds 256 KiB and closes the link.
  if (out_.size() - sent_ + bytes.size() > kLargestBacklog) {
    Close();
    return;
  }
  out_.append(bytes);
  Flush();
}

void WatcherLink::Flush() {
  while (!Closed() && HasBacklog()) {
    const ssize_t written =
        send(descriptor_, out_.data() + sent_, out_.size() - sent_, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    // The socket is full; the rest stays queued for a later Flush.
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (written <= 0) {
      Close();
      return;
    }
    sent_ += static_cast<std::size_t>(written);
  }
  if (sent_ == out_.size()) {
    out_.clear();
    sent_ = 0;
  } else if (sent_ > kLargestBacklog / 2) {
    // Waiting until over 128 KiB is sent avoids shifting the remainder after every partial write.
    out_.erase(0, sent_);
    sent_ = 0;
  }
}

void WatcherLink::Close() {
  if (stage_ == Stage::kClosed) return;
  stage_ = Stage::kClosed;
  close(descriptor_);
  descriptor_ = -1;
  out_.clear();
  sent_ = 0;
}

}  // namespace pollwright
