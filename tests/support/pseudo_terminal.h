// A real pseudo-terminal pair for tests: the test holds the master side (the far end: the
// caller's modem or the sysop's terminal), the program under test opens the slave by path.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pollwright::testing {

class PseudoTerminal {
 public:
  PseudoTerminal();  // raw mode on the slave side, 80 x 25
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }
  // Keeps a slave descriptor open in the test, so the master never sees a hang-up before
  // the program opens the slave.
  int HoldSlave();
  void ReleaseSlave();

  void Write(std::string_view bytes);
  // Reads what is available within `timeout`; empty when nothing came.
  std::string ReadSome(std::chrono::milliseconds timeout);
  // Closes the master: the slave side sees a hang-up.
  void CloseMaster();

 private:
  int master_ = -1;
  int heldSlave_ = -1;
  std::string slavePath_;
};

}  // namespace pollwright::testing
