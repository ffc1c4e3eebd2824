// The sysop's tools' end of a node's console socket: connecting to a running door, checking
// that it runs as this user or root, the greeting, and frames in and out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/platform/console_protocol.h"

namespace pollwright {

class ConsoleClient {
 public:
  // Connects to the socket at `path` and greets the door as `role`. Null, with `error`
  // saying why, when no door answers there, it is not the user's own door, or it refuses.
  // `stale` is set when the socket is one a door left behind (nothing listens on it).
  static std::unique_ptr<ConsoleClient> Connect(const std::string& path, ClientRole role,
                                                std::string& error, bool& stale);
  ~ConsoleClient();
  ConsoleClient(const ConsoleClient&) = delete;
  ConsoleClient& operator=(const ConsoleClient&) = delete;

  int Descriptor() const { return descriptor_; }
  // The node name the door gave in its welcome.
  const std::string& Node() const { return node_; }

  // Waits up to `timeoutMilliseconds` (-1: no limit) for the next frame. None when the time
  // passed, or when the door has gone or sent what is no frame: then `error` says which.
  std::optional<Frame> Next(int timeoutMilliseconds, std::string& error);
  // The next frame already received, or what arrives now without waiting.
  std::optional<Frame> NextWithoutWaiting(std::string& error);
  bool Send(FrameType type, std::string_view payload);

 private:
  explicit ConsoleClient(int descriptor) : descriptor_(descriptor) {}
  bool ReadMore(std::string& error);

  int descriptor_;
  std::string node_;
  FrameReader reader_;
};

// Asks the door on `node` for its report; none when no door answers there.
std::optional<NodeReportCopy> QueryNode(const std::string& runDirectory, const std::string& node);

}  // namespace pollwright
