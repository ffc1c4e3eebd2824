// Tells the kit that the operating system asked the door to stop (hang-up or terminate
// signal); the kit treats it as a lost carrier.
#pragma once

namespace pollwright {

class TerminationFlag {
 public:
  virtual ~TerminationFlag() = default;
  virtual bool Requested() const = 0;
  // A descriptor that becomes readable when a stop is requested, so a wait that began just
  // before the request still ends at once; -1 when there is none.
  virtual int Descriptor() const { return -1; }
};

}  // namespace pollwright
