// The telnet line's row: the door's processor time for one realistic call (bench/telnet_call.h)
// through a line that speaks telnet, beside the same call through the plain descriptor line,
// the two taken in turn so that both meet the same machine.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/table/table_row.h"
#include "bench/telnet_call.h"

namespace pollwright::bench {
namespace {

constexpr int kTurns = 31;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

// The two calls are taken in turn, and each side's median kept: a call is mostly the system's
// work of carrying bytes and waking the two ends, which varies from one call to the next.
TableRow TelnetLineRow() {
  const CallScript plain = MakeCallScript(false);
  const CallScript telnet = MakeCallScript(true);
  RunCall(plain);  // warm caches and buffers
  RunCall(telnet);
  std::vector<double> plainSeconds;
  std::vector<double> telnetSeconds;
  for (int turn = 0; turn < kTurns; ++turn) {
    plainSeconds.push_back(RunCall(plain));
    telnetSeconds.push_back(RunCall(telnet));
    if (plainSeconds.back() < 0 || telnetSeconds.back() < 0) std::abort();
  }
  TableRow row{"A call on a telnet line (art out, keys in), median of 31",
               Median(telnetSeconds) * 1e3, Median(plainSeconds) * 1e3, "ms",
               "<= 1.10 x the plain line"};
  row.met = row.Ratio() <= 1.10;
  return row;
}

}  // namespace pollwright::bench
