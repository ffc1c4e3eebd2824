// Reading, writing and carrier tracking on the caller's line descriptors.
#include "serial/buffered_line_port.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace pollwright {

namespace {
// How long one wait for room to write lasts before the carrier is looked at again.
constexpr std::chrono::milliseconds kWriteSlice{100};
// A purge reads and discards at most this much from a flooding line.
constexpr std::size_t kPurgeLimit = 1 << 20;
constexpr short kHangUpEvents = POLLHUP | POLLERR | POLLNVAL;
// A line found empty is looked at again after this long even without word from the wait.
constexpr std::chrono::milliseconds kLookAgain{55};

// Texts of up to this many bytes are copied without a copy routine.
constexpr std::size_t kShortCopy = 16;

// The bytes of `text` (at most kShortCopy) to `to`, by two moves of a fixed size that overlap
// where the text is shorter than both together.
template <std::size_t kSize>
void CopyEnds(char* to, std::string_view text) {
  std::memcpy(to, text.data(), kSize);
  std::memcpy(to + text.size() - kSize, text.data() + text.size() - kSize, kSize);
}

void CopyShort(char* to, std::string_view text) {
  if (text.size() >= 8) {
    CopyEnds<8>(to, text);
  } else if (text.size() >= 4) {
    CopyEnds<4>(to, text);
  } else if (text.size() >= 2) {
    CopyEnds<2>(to, text);
  } else if (text.size() == 1) {
    to[0] = text[0];
  }
}

}  // namespace

BufferedLinePort::BufferedLinePort(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {
  // A caller who is gone must never end the door by a signal: a write to a closed socket,
  // pipe or terminal then fails with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);
}

void BufferedLinePort::UseFraming(std::unique_ptr<LineFraming> framing) {
  framing_ = std::move(framing);
  framing_->Start(answers_);
  Flush();
}

inline void BufferedLinePort::Queue(std::string_view text) {
  // The usual text that fits: one copy into place (a short one, a cursor move or a line end,
  // without a copy routine).
  if (open_ && !hungUp_ && text.size() < kOutputCapacity - queued_) {
    if (text.size() <= kShortCopy) {
      CopyShort(output_.data() + queued_, text);
    } else {
      std::memcpy(output_.data() + queued_, text.data(), text.size());
    }
    queued_ += text.size();
    return;
  }
  QueueInParts(text);
}

// A text that fills the buffer goes out a buffer at a time.
void BufferedLinePort::QueueInParts(std::string_view text) {
  while (!text.empty()) {
    if (!open_ || hungUp_) {
      queued_ = 0;
      return;
    }
    const std::size_t take = std::min(kOutputCapacity - queued_, text.size());
    std::memcpy(output_.data() + queued_, text.data(), take);
    queued_ += take;
    text.remove_prefix(take);
    if (queued_ == kOutputCapacity) WriteOut();
  }
}

void BufferedLinePort::SendText(std::string_view text) {
  if (!framing_) {
    Queue(text);
    return;
  }
  SendFramed(text);
}

void BufferedLinePort::SendFramed(std::string_view text) {
  framed_.clear();
  framing_->Send(text, framed_);
  Queue(framed_);
}

void BufferedLinePort::Flush() {
  if (queued_ == 0 && answers_.empty()) return;
  WriteOut();
}

bool BufferedLinePort::DataWaiting() {
  if (received_.Empty() && LookDue()) ReadAvailable();
  return !received_.Empty();
}

bool BufferedLinePort::LookDue() const {
  return lookDue_ || std::chrono::steady_clock::now() - lastLook_ >= kLookAgain;
}

std::uint8_t BufferedLinePort::ReadByte() { return received_.Pop(); }

bool BufferedLinePort::CarrierLost() {
  if (!open_) return false;
  if (LookDue()) ReadAvailable();
  // A read shows the end of the line (end of file, an error); a full receive buffer, which
  // cannot be read into, and a second descriptor for writing, which is not waited on, are asked.
  if (received_.Space() == 0 || writeFd_ != readFd_) PollHangUp();
  // After a hang-up what is left is read out, up to the end that stops the waits on it.
  if (hungUp_ && !readEnded_) ReadAvailable();
  return hungUp_ || CarrierSignalOff();
}

void BufferedLinePort::PurgeInput() {
  received_.Clear();
  if (!open_) return;
  // Through a framing the input is read and dropped instead, so that no protocol command is
  // cut in two.
  if (isatty(readFd_) && !framing_) {
    tcflush(readFd_, TCIFLUSH);
    return;
  }
  std::size_t discarded = 0;
  while (discarded < kPurgeLimit) {
    const std::size_t n = ReadAvailable();
    received_.Clear();
    if (n == 0) return;
    discarded += n;
  }
}

std::size_t BufferedLinePort::ReadAvailable() {
  std::size_t total = 0;
  std::array<std::uint8_t, ReceiveBuffer::kCapacity> chunk;
  // A flood of requests must not pile up answers: reading waits until they have gone out.
  while (open_ && !readEnded_ && received_.Space() > 0 && answers_.size() < kOutputCapacity) {
    const std::size_t room = received_.Space();
    const ssize_t n = read(readFd_, chunk.data(), room);
    if (n > 0) {
      Arrived(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
      total += static_cast<std::size_t>(n);
      // Less than asked for: the descriptor held no more just now.
      if (static_cast<std::size_t>(n) < room) {
        Looked();
        break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Looked();
      break;
    }
    // End of file, or an error such as EIO from a terminal whose far side hung up.
    readEnded_ = true;
    hungUp_ = true;
  }
  return total;
}

// A framing gives no more bytes than it was given, so what was read fits the buffer.
void BufferedLinePort::Arrived(std::span<const std::uint8_t> raw) {
  if (!framing_) {
    received_.Accept(raw);
    return;
  }
  unframed_.clear();
  framing_->Receive(raw, unframed_, answers_);
  received_.Accept(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(unframed_.data()), unframed_.size()));
}

void BufferedLinePort::Looked() {
  lookDue_ = false;
  lastLook_ = std::chrono::steady_clock::now();
}

void BufferedLinePort::PollHangUp() {
  if (hungUp_) return;
  std::array<pollfd, 2> fds{pollfd{readFd_, POLLIN, 0}, pollfd{writeFd_, 0, 0}};
  const nfds_t count = writeFd_ == readFd_ ? 1 : 2;
  if (poll(fds.data(), count, 0) <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents & kHangUpEvents) hungUp_ = true;
  }
}

void BufferedLinePort::WriteOut() {
  std::string_view out(output_.data(), queued_);
  if (!answers_.empty()) {
    joined_.assign(out).append(answers_);
    answers_.clear();
    out = joined_;
  }
  std::size_t done = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  // The line is looked at before the first write and after each wait for room: a write that
  // went through, or was interrupted, needs no new look before the next.
  bool blocked = OutputBlocked();
  while (!blocked && done < out.size()) {
    const ssize_t n = write(writeFd_, out.data() + done, out.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = std::chrono::steady_clock::now();
      stalled_ = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      // EPIPE, ECONNRESET, EIO: the caller is gone.
      hungUp_ = true;
      break;
    }
    blocked = !WaitWritable(lastProgress) || OutputBlocked();
  }
  // Whatever did not leave is dropped: the caller is gone, or did not take a byte for too long.
  queued_ = 0;
  joined_.clear();
}

bool BufferedLinePort::OutputBlocked() {
  if (!open_ || hungUp_) return true;
  return carrierWatch_ && CarrierLost();
}

bool BufferedLinePort::WaitWritable(std::chrono::steady_clock::time_point lastProgress) {
  if (stalled_) return false;
  const auto waited = std::chrono::steady_clock::now() - lastProgress;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stallLimit_ - waited);
  if (left.count() <= 0) {
    stalled_ = true;
    return false;
  }
  pollfd p{writeFd_, POLLOUT, 0};
  const int ready = poll(&p, 1, static_cast<int>(std::min(left, kWriteSlice).count()));
  if (ready > 0 && (p.revents & kHangUpEvents)) {
    hungUp_ = true;
    return false;
  }
  return true;
}

}  // namespace pollwright
