// One realistic call through the caller's line, plain or speaking telnet: ANSI art screens
// out (code page 437 art, 0xFF bytes among it), sent line by line as the door prints them and
// flushed at each screen's end, then keys in, each read as the door reads it and echoed at
// once, with the client's opening negotiation on a telnet line. The far end is a thread of its
// own on a socket pair, both ends on one processor; what is measured is the door's thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pollwright::bench {

inline constexpr int kCallScreens = 24;
inline constexpr int kCallKeys = 400;

// What Debian's telnet client sends at connect.
extern const std::string kClientOpening;

// The call as it is scripted, and the bytes the far end gets, worked out in advance.
struct CallScript {
  std::vector<std::vector<std::string>> screens;  // each screen's rows, one text each
  std::string keys;
  std::size_t screenWire = 0;  // bytes the far end gets before the first key's echo
  std::size_t answerWire = 0;  // the door's answers to the client's opening (telnet)
  bool telnet = false;
};

CallScript MakeCallScript(bool telnet);
// Runs the call; gives the processor seconds of the door's side (this thread), or a negative
// number when the call did not run to its end.
double RunCall(const CallScript& script);
// Bytes on the line both ways in one call.
std::size_t CallBytes(const CallScript& script);

}  // namespace pollwright::bench
