// SIGHUP and SIGTERM set a flag. A signal handler can reach nothing but static storage, so
// the flag is the one static object here: an atomic set by the handler and read by the door.
#include "doorkit/platform/signal_termination_flag.h"

namespace pollwright {
namespace {

volatile std::sig_atomic_t& TerminationRequested() {
  static volatile std::sig_atomic_t requested = 0;
  return requested;
}

extern "C" void OnTerminationSignal(int) { TerminationRequested() = 1; }

// No SA_RESTART: the signal interrupts a blocking poll() or read, so the door wakes at once.
void Install(int signalNumber, struct sigaction& previous) {
  struct sigaction action{};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signalNumber, &action, &previous);
}

}  // namespace

SignalTerminationFlag::SignalTerminationFlag() {
  TerminationRequested() = 0;
  Install(SIGHUP, previousHangUp_);
  Install(SIGTERM, previousTerminate_);
}

SignalTerminationFlag::~SignalTerminationFlag() {
  sigaction(SIGHUP, &previousHangUp_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

bool SignalTerminationFlag::Requested() const { return TerminationRequested() != 0; }

}  // namespace pollwright
