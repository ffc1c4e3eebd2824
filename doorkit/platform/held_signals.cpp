// Holding signals back between waits, and letting them through atomically for a wait.
#include "doorkit/platform/held_signals.h"

namespace pollwright {

HeldSignals::HeldSignals(std::initializer_list<int> signalNumbers) {
  sigemptyset(&held_);
  for (const int signalNumber : signalNumbers) sigaddset(&held_, signalNumber);
  sigprocmask(SIG_BLOCK, &held_, &before_);
}

HeldSignals::~HeldSignals() { Release(); }

int HeldSignals::Poll(pollfd* descriptors, nfds_t count) const {
  return ppoll(descriptors, count, nullptr, &before_);
}

void HeldSignals::Release() const { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void HeldSignals::Hold() const { sigprocmask(SIG_BLOCK, &held_, nullptr); }

}  // namespace pollwright
