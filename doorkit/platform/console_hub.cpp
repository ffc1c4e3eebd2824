// The hub as display, keyboard and shell: the terminal first, the watchers beside it.
#include "doorkit/platform/console_hub.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>

namespace pollwright {
namespace {

// A key text as ReadLocalKey gives it: the character, or minus the scan code.
int KeyValue(const std::string& text) {
  if (text.size() == 1) return static_cast<unsigned char>(text[0]);
  return -static_cast<int>(static_cast<unsigned char>(text[1]));
}

}  // namespace

ConsoleHub::ConsoleHub(SysopConsole& terminal, CommandShell& terminalShell,
                       std::unique_ptr<ConsoleListener> listener)
    : terminal_(terminal), terminalShell_(terminalShell) {
  Offer(std::move(listener));
}

void ConsoleHub::Offer(std::unique_ptr<ConsoleListener> listener) {
  if (closed_ || listener_ || !listener) return;  // a listener not taken closes itself
  listener_ = std::move(listener);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  if (epoll_ < 0) {
    listener_.reset();
    return;
  }
  Watch(listener_->Descriptor(), kListenerTag, false);
  FollowTerminal();
}

ConsoleHub::~ConsoleHub() { Close(); }

void ConsoleHub::Present(const TextScreen& screen) {
  terminal_.Present(screen);
  lastScreen_ = &screen;
  if (!AnyWatching()) {
    sentValid_ = false;
    return;
  }
  if (sentValid_ && &screen == sentScreen_ && screen.Generation() == sentGeneration_) return;
  const std::string frame =
      EncodeFrame(FrameType::kScreen, EncodeScreen(screen, sentValid_ ? &sent_ : nullptr));
  for (Attached& attached : links_) {
    if (attached.link->CurrentStage() == WatcherLink::Stage::kWatching) attached.link->Send(frame);
  }
  sent_ = screen;
  sentValid_ = true;
  sentScreen_ = &screen;
  sentGeneration_ = screen.Generation();
  Sweep();
}

void ConsoleHub::Report(const NodeReport& report) {
  if (report == report_.View()) return;
  report_ = NodeReportCopy{std::string(report.caller), std::string(report.screen),
                           report.minutesLeft, report.idleSeconds};
}

// The shell goes where the Alt-J came from; a watcher keeps the terminal showing the door.
void ConsoleHub::Suspend() {
  shellWatcher_ = keySource_;
  if (shellWatcher_ == 0) terminal_.Suspend();
}

void ConsoleHub::Resume() {
  if (shellWatcher_ == 0) terminal_.Resume();
  shellWatcher_ = 0;
  // Every watcher gets the whole screen again at the next Present.
  sentValid_ = false;
}

std::string ConsoleHub::Refusal() const {
  if (WatchingLink(keySource_) != nullptr) return {};
  return terminalShell_.Refusal();
}

// A watcher that asked for the shell and has gone meanwhile gets none, and the terminal does
// not get it in its place.
void ConsoleHub::RunCommandInterpreter() {
  if (shellWatcher_ != 0) {
    if (WatcherLink* link = WatchingLink(shellWatcher_)) RunShellOn(*link);
    return;
  }
  terminalShell_.RunCommandInterpreter();
}

void ConsoleHub::Close() {
  if (closed_) return;
  closed_ = true;
  terminal_.Close();
  links_.clear();
  keys_.clear();
  if (listener_) listener_->Close();
  if (epoll_ >= 0) close(epoll_);
  epoll_ = -1;
}

bool ConsoleHub::LocalKeyWaiting() {
  Service();
  return terminal_.LocalKeyWaiting() || !keys_.empty();
}

// With no watcher key waiting the terminal answers alone, at the cost it always had.
bool ConsoleHub::AltKeyDown() {
  Service();
  if (keys_.empty()) return terminal_.AltKeyDown();
  if (terminal_.LocalKeyWaiting()) return terminal_.AltKeyDown();
  return keys_.front().key.alt;
}

std::string ConsoleHub::LocalKeyText() {
  Service();
  if (keys_.empty() || terminal_.LocalKeyWaiting()) {
    std::string text = terminal_.LocalKeyText();
    if (!text.empty()) keySource_ = 0;
    return text;
  }
  WatcherKey key = std::move(keys_.front());
  keys_.pop_front();
  TookKey(key);
  return std::move(key.key.text);
}

int ConsoleHub::ReadLocalKey() {
  Service();
  if (keys_.empty() || terminal_.LocalKeyWaiting()) {
    const int value = terminal_.ReadLocalKey();
    if (value != 0) keySource_ = 0;
    return value;
  }
  const WatcherKey key = keys_.front();
  keys_.pop_front();
  TookKey(key);
  return KeyValue(key.key.text);
}

int ConsoleHub::Descriptor() const {
  waited_ = true;
  return listener_ ? epoll_ : terminal_.Descriptor();
}

// The one descriptor stands for the terminal and the socket: which of them had something,
// the epoll set tells at once.
void ConsoleHub::InputMayHaveArrived() {
  if (!listener_) {
    terminal_.InputMayHaveArrived();
    return;
  }
  lookDue_ = true;
  Service();
}

std::size_t ConsoleHub::WatcherCount() const {
  std::size_t count = 0;
  for (const Attached& attached : links_) {
    if (attached.link->CurrentStage() == WatcherLink::Stage::kWatching) ++count;
  }
  return count;
}

void ConsoleHub::TookKey(const WatcherKey& key) { keySource_ = key.from; }

// While the watcher's shell runs the door does nothing else, as with a shell on the terminal;
// the wait ends when the watcher says the shell is over or goes away.
void ConsoleHub::RunShellOn(WatcherLink& link) {
  link.Send(EncodeFrame(FrameType::kShellStart, {}));
  while (!link.Closed()) {
    pollfd state{link.Descriptor(), static_cast<short>(POLLIN | (link.HasBacklog() ? POLLOUT : 0)),
                 0};
    if (poll(&state, 1, -1) < 0) continue;  // a signal; the shell still runs
    if ((state.revents & POLLOUT) != 0) link.Flush();
    if ((state.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    for (std::optional<Frame> frame = link.Receive(); frame; frame = link.NextFrame()) {
      if (frame->type == FrameType::kShellDone) return;
    }
  }
}

}  // namespace pollwright
