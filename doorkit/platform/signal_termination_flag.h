// The hang-up and terminate signals as the kit's termination flag: while an instance exists,
// SIGHUP and SIGTERM only set the flag and make a pipe readable, so the wait in progress, or
// one about to begin, ends and the session ends through its normal exit (as on a lost
// carrier) with the line and terminal put back.
#pragma once

#include <csignal>

#include "doorkit/devices/termination_flag.h"

namespace pollwright {

class SignalTerminationFlag final : public TerminationFlag {
 public:
  SignalTerminationFlag();            // installs the handlers, flag cleared
  ~SignalTerminationFlag() override;  // puts the previous handlers back
  SignalTerminationFlag(const SignalTerminationFlag&) = delete;
  SignalTerminationFlag& operator=(const SignalTerminationFlag&) = delete;

  bool Requested() const override;
  int Descriptor() const override { return wakeRead_; }

 private:
  int wakeRead_ = -1;  // the pipe's read end; the handler writes to the other
  struct sigaction previousHangUp_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace pollwright
