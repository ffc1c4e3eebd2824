// Tells the kit that the operating system asked the door to stop (hang-up or terminate
// signal); the kit treats it as a lost carrier.
#pragma once

namespace pollwright {

class TerminationFlag {
 public:
  virtual ~TerminationFlag() = default;
  virtual bool Requested() const = 0;
};

}  // namespace pollwright
