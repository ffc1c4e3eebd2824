// Connecting to a door's console socket and reading its frames.
#include "doorkit/platform/console_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/platform/console_socket.h"
#include "doorkit/platform/run_directory.h"

namespace pollwright {
namespace {

constexpr int kGreetingMilliseconds = 5000;
constexpr int kQueryMilliseconds = 2000;

// The door runs as this user or root; for root, also as the user whose run directory holds
// the socket (only that user can make a socket there).
bool DoorMayServe(const PeerIdentity& door, const std::string& path) {
  if (PeerMayConnect(door)) return true;
  if (geteuid() != 0) return false;
  // For root, the socket's parent directory vouches for the door: it must belong to the door's
  // user and give group and others no permission at all, so mode 0700 passes and 0750 does not.
  struct stat directory {};
  const std::string parent = path.substr(0, path.rfind('/'));
  return stat(parent.c_str(), &directory) == 0 && directory.st_uid == door.uid &&
         (directory.st_mode & 077) == 0;
}

}  // namespace

std::unique_ptr<ConsoleClient> ConsoleClient::Connect(const std::string& path, ClientRole role,
                                                      std::string& error, bool& stale) {
  int reason = 0;
  const int descriptor = ConnectToSocket(path, error, reason);
  // Set before the first return, so the caller can read it after a failure. A missing path counts
  // as stale as well as a socket with no listener.
  stale = reason == ECONNREFUSED || reason == ENOENT;
  if (descriptor < 0) return nullptr;
  // From here the client owns the descriptor, and every failing return below closes it through the
  // destructor.
  std::unique_ptr<ConsoleClient> client(new ConsoleClient(descriptor));
  const std::optional<PeerIdentity> door = PeerOf(descriptor);
  // The peer is checked before the hello goes out or any of its bytes are read.
  if (!door || !DoorMayServe(*door, path)) {
    error = "The socket " + path + " belongs to another user";
    return nullptr;
  }
  // A door that refuses may answer and close before the hello is sent: its answer is still
  // there to read, so the refusal is told rather than the closing.
  const bool greeted = client->Send(FrameType::kHello, EncodeHello(role));
  const std::optional<Frame> answer = client->Next(kGreetingMilliseconds, error);
  if (answer && answer->type == FrameType::kRefused) {
    error = "The door refused the connection: " + answer->payload.substr(0, 200);
    return nullptr;
  }
  if (!greeted) {
    error = "The door at " + path + " closed the connection";
    return nullptr;
  }
  if (!answer) {
    // A time-out or an interrupted wait leaves no reason in the error text, so one is supplied
    // here; a reason given by the reading is kept.
    if (error.empty()) error = "The door at " + path + " did not answer";
    return nullptr;
  }
  // A frame of another type and a welcome that cannot be decoded end the same way, as no node
  // name.
  const std::optional<std::string> node =
      answer->type == FrameType::kWelcome ? DecodeWelcome(answer->payload) : std::nullopt;
  if (!node) {
    error = "The door at " + path + " does not speak this version of the console protocol";
    return nullptr;
  }
  client->node_ = *node;
  return client;
}

ConsoleClient::~ConsoleClient() { close(descriptor_); }

bool ConsoleClient::Send(FrameType type, std::string_view payload) {
  return WriteWhole(descriptor_, EncodeFrame(type, payload));
}

std::optional<Frame> ConsoleClient::Next(int timeoutMilliseconds, std::string& error) {
  for (;;) {
    // Frames already received are handed out before the socket is polled, since one read can bring
    // several. The error text must be empty on entry: anything in it is taken as a failure of the
    // reader.
    if (std::optional<Frame> frame = reader_.Next(error)) return frame;
    if (!error.empty()) return std::nullopt;
    pollfd state{descriptor_, POLLIN, 0};
    const int ready = poll(&state, 1, timeoutMilliseconds);
    // A signal ends the wait early with the error text still empty, so the caller gets control
    // back just as after a time-out.
    if (ready < 0 && errno == EINTR) return std::nullopt;
    if (ready <= 0) return std::nullopt;
    if (!ReadMore(error)) return std::nullopt;
  }
}

// Reads at most once. When that completes no frame, the result is none with an empty error, and
// the bytes stay with the reader for a later call.
std::optional<Frame> ConsoleClient::NextWithoutWaiting(std::string& error) {
  if (std::optional<Frame> frame = reader_.Next(error)) return frame;
  if (!error.empty()) return std::nullopt;
  pollfd state{descriptor_, POLLIN, 0};
  if (poll(&state, 1, 0) <= 0) return std::nullopt;
  if (!ReadMore(error)) return std::nullopt;
  return reader_.Next(error);
}

bool ConsoleClient::ReadMore(std::string& error) {
  char buffer[16384];
  const ssize_t got = recv(descriptor_, buffer, sizeof buffer, 0);
  // An interrupted read is no failure: nothing is fed, and the caller simply looks again.
  if (got < 0 && errno == EINTR) return true;
  // Zero bytes mean the door closed its end; other read errors are reported the same way.
  if (got <= 0) {
    error = "the door has ended";
    return false;
  }
  reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  return true;
}

// Connection failure, silence and an unexpected frame all give none, the reason being dropped. The
// connection lasts for this one question and closes on return.
std::optional<NodeReportCopy> QueryNode(const std::string& runDirectory, const std::string& node) {
  std::string error;
  bool stale = false;
  const std::unique_ptr<ConsoleClient> client =
      ConsoleClient::Connect(NodeSocketPath(runDirectory, node), ClientRole::kQuery, error, stale);
  if (!client) return std::nullopt;
  const std::optional<Frame> frame = client->Next(kQueryMilliseconds, error);
  if (!frame || frame->type != FrameType::kReport) return std::nullopt;
  return DecodeReport(frame->payload);
}

}  // namespace pollwright
