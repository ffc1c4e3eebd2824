// The hang-up and terminate signals as the kit's termination flag: while an instance exists,
// SIGHUP and SIGTERM only set the flag and interrupt the wait in progress, so the session
// ends through its normal exit (as on a lost carrier) with the line and terminal put back.
#pragma once

#include <csignal>

#include "doorkit/devices/termination_flag.h"

namespace pollwright {

class SignalTerminationFlag final : public TerminationFlag {
 public:
  SignalTerminationFlag();   // installs the handlers, flag cleared
  ~SignalTerminationFlag() override;  // puts the previous handlers back
  SignalTerminationFlag(const SignalTerminationFlag&) = delete;
  SignalTerminationFlag& operator=(const SignalTerminationFlag&) = delete;

  bool Requested() const override;

 private:
  struct sigaction previousHangUp_{};
  struct sigaction previousTerminate_{};
};

}  // namespace pollwright
