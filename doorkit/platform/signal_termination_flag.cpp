// SIGHUP and SIGTERM set a flag and write a byte to a pipe. A signal handler can reach nothing
// but static storage, so what it needs is the one static object here: the flag the door reads
// and the pipe end the handler writes to.
#include "doorkit/platform/signal_termination_flag.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pollwright {
namespace {

struct HandlerState {
  volatile std::sig_atomic_t requested = 0;
  volatile std::sig_atomic_t wakeWrite = -1;
};

HandlerState& Handler() {
  static HandlerState state;
  return state;
}

extern "C" void OnTerminationSignal(int) {
  HandlerState& state = Handler();
  state.requested = 1;
  const int savedErrno = errno;
  const char byte = 1;
  if (state.wakeWrite >= 0) {
    [[maybe_unused]] const ssize_t n = write(state.wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

// No SA_RESTART: the signal interrupts a blocking poll() or read, so the door wakes at once.
void Install(int signalNumber, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signalNumber, &action, &previous);
}

}  // namespace

SignalTerminationFlag::SignalTerminationFlag() {
  Handler().requested = 0;
  int ends[2];
  // Without the pipe a request still ends the next wait, as any signal interrupts it.
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = ends[0];
    Handler().wakeWrite = ends[1];
  }
  Install(SIGHUP, previousHangUp_);
  Install(SIGTERM, previousTerminate_);
}

SignalTerminationFlag::~SignalTerminationFlag() {
  sigaction(SIGHUP, &previousHangUp_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  if (wakeRead_ < 0) return;
  close(Handler().wakeWrite);
  Handler().wakeWrite = -1;
  close(wakeRead_);
}

bool SignalTerminationFlag::Requested() const { return Handler().requested != 0; }

}  // namespace pollwright
