// What both Linux back ends of the caller's line share: non-blocking descriptors, the receive
// buffer filled from the descriptor as the door polls, the output buffer written out when it
// fills or at Flush, and the carrier as the descriptor shows it (end of file, hang-up, errors).
// A back end adds how it opens and lets go of the line, DTR, and any carrier signal of its own.
// A line whose connection speaks a protocol around the caller's bytes gets a framing: it
// unwraps what is read before the receive buffer sees it and wraps what the door sends.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "serial/line_port.h"
#include "serial/receive_buffer.h"
#include "serial/telnet/line_framing.h"

namespace pollwright {

class BufferedLinePort : public LinePort {
 public:
  static constexpr std::size_t kOutputCapacity = 4096;
  // How long a write waits without any byte leaving before it drops what is left.
  static constexpr std::chrono::milliseconds kDefaultStallLimit{30000};

  void SetCarrierWatch(bool on) override { carrierWatch_ = on; }
  void SendText(std::string_view text) override;
  void Flush() override;
  bool DataWaiting() override;
  void InputMayHaveArrived() override { lookDue_ = true; }
  std::uint8_t ReadByte() override;
  bool CarrierLost() override;
  void PurgeInput() override;
  // Once the caller's side has ended there is nothing more to wait for on it (it would stay
  // readable for ever).
  int Descriptor() const override { return open_ && !readEnded_ ? readFd_ : -1; }

  void SetStallLimit(std::chrono::milliseconds limit) { stallLimit_ = limit; }
  // From now on the line speaks `framing`; what it sends at the start leaves at once.
  void UseFraming(std::unique_ptr<LineFraming> framing);

 protected:
  // The descriptors must already be non-blocking.
  BufferedLinePort(int readFd, int writeFd);

  // True when the back end's own carrier signal (the DCD line) is off.
  virtual bool CarrierSignalOff() { return false; }

  bool IsOpen() const { return open_; }
  // After this the port does nothing more with its descriptors.
  void MarkClosed() { open_ = false; }
  // The descriptor the line is read from; on a device, its only one.
  int ReadFd() const { return readFd_; }

 private:
  // Reads what is waiting, as much as the receive buffer has room for; answers the byte count.
  std::size_t ReadAvailable();
  // Takes bytes as read from the descriptor into the receive buffer, through the framing.
  void Arrived(std::span<const std::uint8_t> raw);
  // Queues bytes exactly as they are to go on the line.
  void Queue(std::string_view wire);
  [[gnu::noinline]] void QueueInParts(std::string_view wire);
  // The text wrapped by the framing, then queued.
  [[gnu::noinline]] void SendFramed(std::string_view text);
  // True when the descriptors may have something new to show: the wait said so, or the
  // last look is a tick old.
  bool LookDue() const;
  // The descriptor was found empty just now.
  void Looked();
  // Notices a hang-up the descriptors report without a read or write.
  void PollHangUp();
  void WriteOut();
  // Waits a short while for room to write; false when the line is gone or has stalled.
  bool WaitWritable(std::chrono::steady_clock::time_point lastProgress);
  bool OutputBlocked();

  int readFd_;
  int writeFd_;
  bool open_ = true;
  bool carrierWatch_ = false;
  bool hungUp_ = false;     // the far side is gone for good
  bool readEnded_ = false;  // end of file or an error on read: nothing more will arrive
  // The caller took no byte for the whole stall limit: until a write goes through again, output
  // that does not fit at once is dropped without waiting, so a frozen caller cannot slow the
  // door down to one stall limit per buffer.
  bool stalled_ = false;
  std::chrono::milliseconds stallLimit_ = kDefaultStallLimit;
  // The descriptors showed nothing more at `lastLook_`; until the wait reports them ready or
  // a tick has passed, looking again would only cost a system call that finds nothing.
  bool lookDue_ = true;
  std::chrono::steady_clock::time_point lastLook_{};
  ReceiveBuffer received_;
  // The bytes queued for the caller, the first `queued_` of the buffer (the rest is never read,
  // so it is not cleared beforehand).
  std::array<char, kOutputCapacity> output_;
  std::size_t queued_ = 0;
  // The queued bytes and the framing's answers joined, for a write-out that has both.
  std::string joined_;
  std::unique_ptr<LineFraming> framing_;
  std::string framed_;    // the framing's output for the text being sent
  std::string unframed_;  // the caller's bytes of the read being taken in
  // The framing's answers to what arrived, queued at the next write-out: they may arise while
  // a write-out is under way (it looks at the carrier, which reads).
  std::string answers_;
};

}  // namespace pollwright
