// A caller's line for the tests: a real back end on one side, the caller's end (a
// pseudo-terminal master, a socket or a pair of pipes) held by the test on the other.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "serial/buffered_line_port.h"
#include "support/pseudo_terminal.h"

namespace pollwright::testing {

enum class LineKind {
  TtyDeviceOnPty,      // a pseudo-terminal slave opened as a serial device by path
  DescriptorOnPty,     // the BBS hands over a pseudo-terminal slave descriptor
  DescriptorOnSocket,  // the BBS hands over a connected socket of its own
  CallersSocket,       // a listener hands over the caller's own connection
  DescriptorOnPipes,   // reading and writing on two pipes, as with standard input and output
};

const char* KindName(LineKind kind);
inline const std::vector<LineKind> kAllLineKinds = {
    LineKind::TtyDeviceOnPty, LineKind::DescriptorOnPty, LineKind::DescriptorOnSocket,
    LineKind::CallersSocket, LineKind::DescriptorOnPipes};

// Settings a terminal might carry when the door gets it: line editing, echo, signals, CR/LF
// translation both ways, XON/XOFF, hang-up on close, 9600 bit/s.
termios CookedSettings();
// The bytes 0 to 255 in order.
std::string AllByteValues();

class TestLine {
 public:
  explicit TestLine(LineKind kind);
  ~TestLine();
  TestLine(const TestLine&) = delete;
  TestLine& operator=(const TestLine&) = delete;

  BufferedLinePort& Port() { return *port_; }
  // The terminal the line runs on (pseudo-terminal kinds), for looking at its settings.
  int TerminalFd() const;

  // The caller sends, reads or goes away.
  void FarWrite(std::string_view bytes);
  // Waits (bounded) until `count` bytes have come, or the line ended; gives what came.
  std::string FarRead(std::size_t count);
  // What is readable on the caller's side right now, without waiting.
  std::string FarReadNow();
  // What comes on the caller's side within a short wait (empty when nothing came).
  std::string FarReadSome();
  void CloseFar();
  // The door reads `count` bytes through DataWaiting / ReadByte, looking at the carrier after
  // each byte as the kit does, waiting (bounded) for them.
  std::string PortRead(std::size_t count);
  // Waits (bounded) until the door's descriptor shows input the port has not read yet.
  bool WaitPortReadable();
  // Waits (bounded) until the port reports the carrier lost.
  bool WaitCarrierLost();

 private:
  std::unique_ptr<PseudoTerminal> pty_;
  std::unique_ptr<BufferedLinePort> port_;
  int farRead_ = -1;
  int farWrite_ = -1;
  std::vector<int> owned_;  // descriptors the test closes at the end
};

// Reads up to `count` bytes from `fd`, waiting at most `limit`; stops early at end of file.
std::string ReadFromFd(int fd, std::size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));
void WriteToFd(int fd, std::string_view bytes);

}  // namespace pollwright::testing
