// The sysop's console of a running door: the terminal console (or none) together with the
// watchers attached through the node's console socket. Every watcher sees what the terminal
// shows; keys from the terminal and from every watcher reach the door as one keyboard, the
// terminal's first. A sysop's shell runs on the terminal or watcher whose Alt-J asked for it.
//
// Nothing a watcher does can hold the door up: the socket is served without waiting, a
// watcher that stops reading is dropped, a flood of keys is cut to a short queue, and a
// watcher that sends anything that is not the protocol is disconnected.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/devices/command_shell.h"
#include "doorkit/devices/node_report.h"
#include "doorkit/platform/console_listener.h"
#include "doorkit/platform/sysop_console.h"
#include "doorkit/platform/watcher_link.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright {

class ConsoleHub final : public SysopConsole, public CommandShell {
 public:
  // Keys from watchers that wait for the door; more are dropped.
  static constexpr std::size_t kLongestKeyQueue = 64;
  // Connections served at once; more are refused.
  static constexpr std::size_t kMostLinks = 16;

  // `terminal` and `terminalShell` outlive the hub. `listener` may be null: the door offers
  // no socket (or offers it later), and the hub is the terminal console alone.
  ConsoleHub(SysopConsole& terminal, CommandShell& terminalShell,
             std::unique_ptr<ConsoleListener> listener);
  ~ConsoleHub() override;
  ConsoleHub(const ConsoleHub&) = delete;
  ConsoleHub& operator=(const ConsoleHub&) = delete;

  // Serves watchers on `listener` from now on; for a hub made without one, once only.
  void Offer(std::unique_ptr<ConsoleListener> listener);

  void Present(const TextScreen& screen) override;
  void Report(const NodeReport& report) override;
  void Suspend() override;
  void Resume() override;
  void Close() override;

  bool LocalKeyWaiting() override;
  std::string LocalKeyText() override;
  bool AltKeyDown() override;
  int ReadLocalKey() override;
  // One descriptor for the terminal and the socket: readable when any of them has input.
  int Descriptor() const override;
  void InputMayHaveArrived() override;

  // A watcher is a console the sysop chose: its Alt-J is never refused.
  std::string Refusal() const override;
  void RunCommandInterpreter() override;

  // Watchers attached now (for the door's tests and diagnostics).
  std::size_t WatcherCount() const;

 private:
  // What each descriptor in the epoll set stands for; watchers count from 2.
  static constexpr std::uint64_t kListenerTag = 0;
  static constexpr std::uint64_t kTerminalTag = 1;

  struct WatcherKey {
    KeyMessage key;
    std::uint64_t from = 0;
  };
  struct Attached {
    std::unique_ptr<WatcherLink> link;
    bool writeWatched = false;
  };

  void Service();
  // Whether the socket is to be looked at now (see lookDue_).
  bool LookDue();
  void FollowTerminal();
  void AcceptWaiting();
  void Serve(WatcherLink& link);
  void Handle(WatcherLink& link, const Frame& frame);
  void Greet(WatcherLink& link, const Frame& frame);
  void SendWholeScreen(WatcherLink& link);
  void Sweep();
  void Watch(int descriptor, std::uint64_t tag, bool writable);
  WatcherLink* WatchingLink(std::uint64_t id);
  const WatcherLink* WatchingLink(std::uint64_t id) const;
  bool AnyWatching() const;
  void TookKey(const WatcherKey& key);
  void RunShellOn(WatcherLink& link);

  SysopConsole& terminal_;
  CommandShell& terminalShell_;
  std::unique_ptr<ConsoleListener> listener_;
  int epoll_ = -1;
  int watchedTerminal_ = -1;
  std::uint64_t nextId_ = 2;
  std::vector<Attached> links_;
  std::deque<WatcherKey> keys_;
  // Where the key read last came from: 0 the terminal, else the watcher's id.
  std::uint64_t keySource_ = 0;
  // The watcher the shell runs on, while it runs there; 0 when it runs on the terminal.
  std::uint64_t shellWatcher_ = 0;

  // What every watcher has been sent, so each change goes out once, as a difference.
  const TextScreen* lastScreen_ = nullptr;
  const TextScreen* sentScreen_ = nullptr;
  TextScreen sent_;
  bool sentValid_ = false;
  std::uint64_t sentGeneration_ = 0;
  NodeReportCopy report_;
  bool closed_ = false;
  // When the socket is looked at: after a wait that found the descriptor ready, and while
  // the door does not wait at all, once a tick; never after a wait that found nothing, so an
  // idle door makes no call it did not make before, and wakes no more often.
  bool lookDue_ = true;
  mutable bool waited_ = false;
  std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace pollwright
