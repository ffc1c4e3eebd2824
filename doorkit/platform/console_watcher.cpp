// The watcher's loop: wait on the door's socket and the terminal, draw what the door sent,
// pass the sysop's keys on.
#include "doorkit/platform/console_watcher.h"

#include <poll.h>

#include <array>
#include <csignal>
#include <string_view>

#include "doorkit/platform/held_signals.h"
#include "doorkit/platform/posix_command_shell.h"

namespace pollwright {
namespace {

// Alt-D and Alt-J, as the console's keyboard gives them: NUL and the scan code (views, so
// nothing is made for them when the program starts).
constexpr std::string_view kDetachKey{"\0\x20", 2};
constexpr std::string_view kShellKey{"\0\x24", 2};

}  // namespace

// Frames the greeting brought along are taken before the first wait.
// A resize or a stop that comes while the loop is not waiting stays pending until the wait,
// which it then ends at once; let through at any other time, its handler would only note it
// and the wait would sleep on with the terminal's new size undrawn.
ConsoleWatcher::End ConsoleWatcher::Run(std::string& why) {
  const HeldSignals held{SIGWINCH, SIGHUP, SIGTERM};
  held_ = &held;
  for (;;) {
    if (stop_.Requested()) return End::kStopped;
    End end = End::kDoorEnded;
    if (!TakeFromDoor(end, why)) return end;
    if (!PassKeys()) return End::kDetached;
    if (console_.Descriptor() < 0) return End::kTerminalGone;
    console_.Present(mirror_);
    std::array<pollfd, 2> ready{pollfd{door_.Descriptor(), POLLIN, 0},
                                pollfd{console_.Descriptor(), POLLIN, 0}};
    // A signal wakes it too: a resize, which the terminal's keyboard reports, or a stop.
    const int woken = held.Poll(ready.data(), ready.size());
    if (woken < 0 || ready[1].revents != 0) console_.InputMayHaveArrived();
  }
}

bool ConsoleWatcher::TakeFromDoor(End& end, std::string& why) {
  std::string error;
  for (std::optional<Frame> frame = door_.NextWithoutWaiting(error); frame;
       frame = door_.NextWithoutWaiting(error)) {
    if (!Take(*frame, end, why)) return false;
  }
  if (error.empty()) return true;
  end = error == "the door has ended" ? End::kDoorEnded : End::kBadDoor;
  why = error;
  return false;
}

bool ConsoleWatcher::Take(const Frame& frame, End& end, std::string& why) {
  switch (frame.type) {
    case FrameType::kScreen:
      if (ApplyScreen(frame.payload, mirror_)) return true;
      why = "the door sent a screen this watcher cannot read";
      end = End::kBadDoor;
      return false;
    case FrameType::kShellStart:
      if (shellAsked_) {
        RunShell();
      } else {
        door_.Send(FrameType::kShellDone, {});
      }
      shellAsked_ = false;
      return true;
    case FrameType::kRefused:
      why = frame.payload.substr(0, 200);
      end = End::kBadDoor;
      return false;
    case FrameType::kHello:
    case FrameType::kWelcome:
    case FrameType::kKey:
    case FrameType::kReport:
    case FrameType::kShellDone:
      return true;  // nothing a watcher acts on
  }
  return true;
}

bool ConsoleWatcher::PassKeys() {
  while (console_.LocalKeyWaiting()) {
    const bool alt = console_.AltKeyDown();
    const std::string text = console_.LocalKeyText();
    if (alt && text == kDetachKey) return false;
    if (alt && text == kShellKey) shellAsked_ = true;
    door_.Send(FrameType::kKey, EncodeKey(KeyMessage{text, alt}));
  }
  return true;
}

// The shell of the watcher's own user, on the watcher's terminal; the door waits for the
// word that it has ended.
void ConsoleWatcher::RunShell() {
  console_.Suspend();
  held_->Release();  // the shell starts with the signals as the watcher was given them
  // The watcher's own terminal is one the sysop chose.
  PosixCommandShell shell([this] { return console_.Descriptor(); }, true);
  shell.RunCommandInterpreter();
  held_->Hold();
  console_.Resume();
  door_.Send(FrameType::kShellDone, {});
}

}  // namespace pollwright
