// The caller's line as the door kit sees it: one operation per thing the kit does with the
// line. Each back end (the connection the BBS hands over, a serial device) implements this
// interface in a file of its own; the line of a local session, which does nothing, is here.
// Stages in front of a back end (serial/line_stage.h) hand every operation on, so one added
// here is added there too.
#pragma once

#include <cstdint>
#include <string_view>

namespace pollwright {

// What the driver probe answers when a driver carries the port.
inline constexpr int kDriverPresent = 0x1954;

// The back end that carries the caller's line, by the numbers the kit's tables give them:
// none in a local session, the driver the BBS provides (on Linux, the connection it hands
// over), or a serial device the door drives itself.
enum class LineBackEnd : std::int16_t { None = -1, Driver = 0, SerialDevice = 1 };

class LinePort {
 public:
  virtual ~LinePort() = default;

  // On: a send that meets a lost carrier gives up at once; the rest of that text is dropped.
  virtual void SetCarrierWatch(bool on) = 0;
  // Queues the bytes for the caller, in order. Output is buffered; it leaves when the
  // buffer fills or at Flush.
  virtual void SendText(std::string_view text) = 0;
  // Writes out everything queued (without blocking forever on a dead caller).
  virtual void Flush() = 0;
  // True while a received byte is unread. Never blocks. A line found empty is looked at again
  // once the door's wait says its descriptor is ready, or a little later (about a tick).
  virtual bool DataWaiting() = 0;
  // The door's wait found the descriptor readable or hung up: look at it at the next chance.
  virtual void InputMayHaveArrived() {}
  // True when the carrier can drop without the descriptor showing it (a modem's DCD line),
  // so the door must look at it now and then even while nothing arrives.
  virtual bool CarrierNeedsPolling() const { return false; }
  // True while the line holds received bytes it will hand over by itself within a few ticks,
  // though nothing more arrives (the start of a character waiting for the rest of it), so the
  // door must ask again soon.
  virtual bool HoldsInput() const { return false; }
  // The oldest unread byte; called only after DataWaiting() answered true.
  virtual std::uint8_t ReadByte() = 0;
  // True when the caller's carrier is gone; false on a closed port.
  virtual bool CarrierLost() = 0;
  // Off drops the line, on raises it again.
  virtual void SetDtr(bool on) = 0;
  // Discards every unread received byte.
  virtual void PurgeInput() = 0;
  // Hands the line back as it was found, caller still connected.
  virtual void Close() = 0;
  // The descriptor to wait on for input, or -1 when there is none.
  virtual int Descriptor() const = 0;
};

// The line of a local session: no caller, so nothing is sent, nothing arrives and the carrier
// is never lost.
class ClosedPort final : public LinePort {
 public:
  void SetCarrierWatch(bool) override {}
  void SendText(std::string_view) override {}
  void Flush() override {}
  bool DataWaiting() override { return false; }
  std::uint8_t ReadByte() override { return 0; }
  bool CarrierLost() override { return false; }
  void SetDtr(bool) override {}
  void PurgeInput() override {}
  void Close() override {}
  int Descriptor() const override { return -1; }
};

}  // namespace pollwright
