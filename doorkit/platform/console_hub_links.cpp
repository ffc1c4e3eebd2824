// The hub's side of the console socket: new connections, the greeting, keys coming in from
// watchers, and the screen going out to them, all without waiting.
#include "doorkit/platform/console_hub.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

namespace pollwright {

namespace {

// While the door does not wait, the socket is looked at after this long.
constexpr std::chrono::milliseconds kLookAgain{55};

}  // namespace

bool ConsoleHub::LookDue() {
  const auto now = std::chrono::steady_clock::now();
  const bool due = lookDue_ || (!waited_ && now - lastLook_ >= kLookAgain);
  // A wait that did not report the descriptor ready has looked at the socket itself.
  if (due || waited_) lastLook_ = now;
  lookDue_ = false;
  waited_ = false;
  return due;
}

// Called at every look at the keyboard, it serves the socket only when it may have something:
// one epoll_wait that returns at once, and work only for the descriptors that have something.
void ConsoleHub::Service() {
  if (!listener_ || closed_ || !LookDue()) return;
  FollowTerminal();
  std::array<epoll_event, 16> events{};
  const int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 0);
  bool connecting = false;
  for (int i = 0; i < ready; ++i) {
    const std::uint64_t tag = events[static_cast<std::size_t>(i)].data.u64;
    if (tag == kListenerTag) connecting = true;
    if (tag == kTerminalTag) terminal_.InputMayHaveArrived();
    if (tag == kListenerTag || tag == kTerminalTag) continue;
    for (Attached& attached : links_) {
      if (attached.link->Id() != tag) continue;
      if ((events[static_cast<std::size_t>(i)].events & EPOLLOUT) != 0) attached.link->Flush();
      Serve(*attached.link);
    }
  }
  if (connecting) AcceptWaiting();
  Sweep();
}

// The terminal's descriptor changes when it hangs up or is handed back: the set follows it.
void ConsoleHub::FollowTerminal() {
  const int now = terminal_.Descriptor();
  if (now == watchedTerminal_) return;
  if (watchedTerminal_ >= 0) epoll_ctl(epoll_, EPOLL_CTL_DEL, watchedTerminal_, nullptr);
  watchedTerminal_ = now;
  if (now >= 0) Watch(now, kTerminalTag, false);
}

// When every place is taken, a connection that has not said hello yet (the oldest) gives way
// to the new one: a peer that never speaks cannot keep the sysop out.
void ConsoleHub::AcceptWaiting() {
  for (int peer = listener_->Accept(); peer >= 0; peer = listener_->Accept()) {
    if (links_.size() >= kMostLinks) {
      const auto silent = std::find_if(links_.begin(), links_.end(), [](const Attached& attached) {
        return attached.link->CurrentStage() == WatcherLink::Stage::kGreeting;
      });
      if (silent != links_.end()) links_.erase(silent);
    }
    if (links_.size() >= kMostLinks) {
      const std::string refusal = EncodeFrame(FrameType::kRefused, "too many watchers");
      send(peer, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      close(peer);
      continue;
    }
    const std::uint64_t id = nextId_++;
    links_.push_back({std::make_unique<WatcherLink>(peer, id), false});
    Watch(peer, id, false);
  }
}

// One read's worth of frames; a flood waits in the socket for the next pass.
void ConsoleHub::Serve(WatcherLink& link) {
  for (std::optional<Frame> frame = link.Receive(); frame; frame = link.NextFrame()) {
    Handle(link, *frame);
    if (link.Closed()) return;
  }
}

void ConsoleHub::Handle(WatcherLink& link, const Frame& frame) {
  if (link.CurrentStage() == WatcherLink::Stage::kGreeting) {
    Greet(link, frame);
    return;
  }
  switch (frame.type) {
    case FrameType::kKey: {
      const std::optional<KeyMessage> key = DecodeKey(frame.payload);
      if (!key) {
        link.Close();
        return;
      }
      if (keys_.size() < kLongestKeyQueue) keys_.push_back({*key, link.Id()});
      return;
    }
    case FrameType::kShellDone:
      return;  // a shell that ended after the door stopped waiting for it
    case FrameType::kHello:
    case FrameType::kWelcome:
    case FrameType::kRefused:
    case FrameType::kScreen:
    case FrameType::kReport:
    case FrameType::kShellStart:
      link.Close();
      return;
  }
}

// The first frame must be a hello of this protocol's version: a watcher is welcomed and given
// the whole screen, a query gets the report and is done.
void ConsoleHub::Greet(WatcherLink& link, const Frame& frame) {
  const std::optional<ClientRole> role =
      frame.type == FrameType::kHello ? DecodeHello(frame.payload) : std::nullopt;
  if (!role) {
    link.Send(EncodeFrame(FrameType::kRefused, "not a console client of this version"));
    link.Close();
    return;
  }
  link.Send(EncodeFrame(FrameType::kWelcome, EncodeWelcome(listener_->Node())));
  switch (*role) {
    case ClientRole::kQuery:
      link.Send(EncodeFrame(FrameType::kReport, EncodeReport(report_.View())));
      link.Close();
      return;
    case ClientRole::kWatch:
      link.StartWatching();
      SendWholeScreen(link);
      return;
  }
}

// A new watcher starts from what the others have been sent, so that the next difference
// fits them all.
void ConsoleHub::SendWholeScreen(WatcherLink& link) {
  if (!sentValid_) {
    if (lastScreen_ == nullptr) return;  // nothing shown yet: the first Present sends it all
    sent_ = *lastScreen_;
    sentScreen_ = lastScreen_;
    sentGeneration_ = lastScreen_->Generation();
    sentValid_ = true;
  }
  link.Send(EncodeFrame(FrameType::kScreen, EncodeScreen(sent_, nullptr)));
}

// Closed links leave; a link with output waiting is watched for room to write it.
void ConsoleHub::Sweep() {
  std::erase_if(links_, [](const Attached& attached) { return attached.link->Closed(); });
  for (Attached& attached : links_) {
    const bool wanted = attached.link->HasBacklog();
    if (wanted == attached.writeWatched) continue;
    epoll_event event{};
    event.events = EPOLLIN | (wanted ? EPOLLOUT : 0u);
    event.data.u64 = attached.link->Id();
    epoll_ctl(epoll_, EPOLL_CTL_MOD, attached.link->Descriptor(), &event);
    attached.writeWatched = wanted;
  }
}

void ConsoleHub::Watch(int descriptor, std::uint64_t tag, bool writable) {
  epoll_event event{};
  event.events = EPOLLIN | (writable ? EPOLLOUT : 0u);
  event.data.u64 = tag;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &event);
}

WatcherLink* ConsoleHub::WatchingLink(std::uint64_t id) {
  return const_cast<WatcherLink*>(std::as_const(*this).WatchingLink(id));
}

const WatcherLink* ConsoleHub::WatchingLink(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (const Attached& attached : links_) {
    if (attached.link->Id() == id &&
        attached.link->CurrentStage() == WatcherLink::Stage::kWatching) {
      return attached.link.get();
    }
  }
  return nullptr;
}

bool ConsoleHub::AnyWatching() const {
  return std::any_of(links_.begin(), links_.end(), [](const Attached& attached) {
    return attached.link->CurrentStage() == WatcherLink::Stage::kWatching;
  });
}

}  // namespace pollwright
