// The caller's line as the BBS hands it over: a descriptor already connected to the caller (a
// socket, a pseudo-terminal or a pipe), standard input and output, or a connection the door
// opened itself. The door switches the descriptor to non-blocking (and a terminal to raw mode)
// while it has the line, and at Close puts everything back and leaves the descriptor open for
// the BBS (one the door opened itself, it closes).
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "serial/buffered_line_port.h"
#include "serial/terminal_modes.h"

namespace pollwright {

// Whose connection the line's descriptor is, which decides what a hang-up may do to it.
enum class LineOwner {
  Bbs,     // the BBS's own (its relay socket, a pipe, a terminal): a hang-up leaves it whole
  Caller,  // the caller's own connection handed over (a telnet client's socket): a hang-up
           // shuts it down
  Door,    // a connection the door opened itself: shut down on a hang-up, closed at the end
};

// Where the caller's line is read and written.
struct LineDescriptors {
  int read = -1;
  int write = -1;
  bool operator==(const LineDescriptors&) const = default;
};

// The value of POLLWRIGHT_LINE_FD: a descriptor number N (both ways), or "0" / "stdio" for
// standard input and output. Empty when the text is neither.
std::optional<LineDescriptors> ParseLineDescriptors(std::string_view text);

class DescriptorLinePort final : public BufferedLinePort {
 public:
  // Takes over the line on `line`, a connection of `owner`. On failure gives nullptr and a
  // message naming the descriptor and the reason in `error`.
  static std::unique_ptr<DescriptorLinePort> Open(LineDescriptors line, std::string& error,
                                                  LineOwner owner = LineOwner::Bbs);
  ~DescriptorLinePort() override;

  // Off shuts a socket that is not the BBS's down both ways, which hangs up the caller; the
  // BBS's descriptor, a pipe or a terminal is left as it is. On does nothing.
  void SetDtr(bool on) override;
  void Close() override;

 private:
  // What the door changed on one descriptor, to put back at Close.
  struct Found {
    int fd = -1;
    int statusFlags = 0;
    int descriptorFlags = 0;
    bool looked = false;  // its file's type and device are known (below)
    bool socket = false;
    bool mayBeTerminal = false;
    dev_t device = 0;  // the device a terminal is
  };
  DescriptorLinePort(const Found& readFound, const Found& writeFound, LineOwner owner);
  // Checks that `found.fd` is open the way the line needs it and notes what the door will
  // change on it.
  static bool Inspect(Found& found, bool forReading, std::string& error);
  // Whether the flags `found` holds let the line read (or write) through it.
  static bool CheckAccess(const Found& found, bool forReading, std::string& error);
  static bool IsTerminal(const Found& found);
  // Two descriptors of terminals on one device.
  static bool SameTerminal(const Found& first, const Found& second);
  // Non-blocking, kept from the sysop's shell, a terminal in raw mode.
  void TakeOver();
  bool SameDescriptor() const { return readFound_.fd == writeFound_.fd; }

  Found readFound_;
  Found writeFound_;
  LineOwner owner_;
  TerminalModes readTerminal_;
  TerminalModes writeTerminal_;  // only when writing goes to another terminal than reading
};

}  // namespace pollwright
