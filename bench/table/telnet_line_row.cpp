// The telnet line's row: the door's processor time for one realistic call (bench/telnet_call.h)
// through a line that speaks telnet, beside the same call through the plain descriptor line,
// the two taken in turn so that both meet the same machine.
#include <algorithm>
#include <cstdlib>

#include "bench/table/table_row.h"
#include "bench/telnet_call.h"

namespace pollwright::bench {
namespace {

constexpr int kTurns = 15;

}  // namespace

TableRow TelnetLineRow() {
  const CallScript plain = MakeCallScript(false);
  const CallScript telnet = MakeCallScript(true);
  RunCall(plain);  // warm caches and buffers
  RunCall(telnet);
  double leastPlain = 1e9;
  double leastTelnet = 1e9;
  for (int turn = 0; turn < kTurns; ++turn) {
    const double plainSeconds = RunCall(plain);
    const double telnetSeconds = RunCall(telnet);
    if (plainSeconds < 0 || telnetSeconds < 0) std::abort();
    leastPlain = std::min(leastPlain, plainSeconds);
    leastTelnet = std::min(leastTelnet, telnetSeconds);
  }
  TableRow row{"A call on a telnet line (art out, keys in), least of 15", leastTelnet * 1e3,
               leastPlain * 1e3, "ms", "<= 1.10 x the plain line"};
  row.met = row.Ratio() <= 1.10;
  return row;
}

}  // namespace pollwright::bench
