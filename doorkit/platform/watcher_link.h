// One connection on a door's console socket, as the door holds it: the frames coming in, and
// the bytes going out held in a bounded buffer, so writing to a watcher never blocks the door.
// A watcher that lets the buffer fill (it stopped reading) is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/platform/console_protocol.h"

namespace pollwright {

class WatcherLink {
 public:
  // Output a watcher may leave unread before it is dropped: many whole screens.
  static constexpr std::size_t kLargestBacklog = 256 * 1024;

  enum class Stage { kGreeting, kWatching, kClosed };

  WatcherLink(int descriptor, std::uint64_t id) : descriptor_(descriptor), id_(id) {}
  ~WatcherLink();
  WatcherLink(const WatcherLink&) = delete;
  WatcherLink& operator=(const WatcherLink&) = delete;

  int Descriptor() const { return descriptor_; }
  std::uint64_t Id() const { return id_; }
  Stage CurrentStage() const { return stage_; }
  void StartWatching() { stage_ = Stage::kWatching; }
  bool Closed() const { return stage_ == Stage::kClosed; }
  bool HasBacklog() const { return sent_ < out_.size(); }

  // Reads what has arrived (at most one buffer's worth, so a flood cannot hold the door) and
  // gives the next whole frame; none when there is none yet. A peer that hung up or sent
  // what is no frame is closed.
  std::optional<Frame> Receive();
  // The next whole frame already read, without reading more.
  std::optional<Frame> NextFrame();
  // Queues `bytes` and writes what the socket takes now; closes the link when the backlog
  // would pass its bound or the peer has gone.
  void Send(std::string_view bytes);
  // Writes out what is queued, as far as the socket takes it.
  void Flush();
  void Close();

 private:
  int descriptor_;
  std::uint64_t id_;
  Stage stage_ = Stage::kGreeting;
  FrameReader reader_;
  std::string out_;
  std::size_t sent_ = 0;
};

}  // namespace pollwright
