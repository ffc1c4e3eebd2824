// Signals that must wake a wait, held back between waits so that one arriving just before
// the wait begins is not lost: it stays pending and ends the wait at once.
#pragma once

#include <poll.h>
#include <signal.h>

#include <initializer_list>

namespace pollwright {

class HeldSignals {
 public:
  explicit HeldSignals(std::initializer_list<int> signalNumbers);
  ~HeldSignals();  // the mask as it was
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // poll() with the held signals let through only while it waits; -1 (EINTR) when one came.
  int Poll(pollfd* descriptors, nfds_t count) const;
  // The mask as it was before, for a child that is started meanwhile, until the next Hold.
  void Release() const;
  void Hold() const;

 private:
  sigset_t held_{};
  sigset_t before_{};
};

}  // namespace pollwright
