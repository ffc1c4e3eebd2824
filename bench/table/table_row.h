// One row of the speed table: what is measured, Pollwright's figure and the baseline's from
// the same run, their ratio, and the target the row is held to.
#pragma once

#include <string>
#include <vector>

namespace pollwright::bench {

struct TableRow {
  std::string what;
  double ours = 0;
  double baseline = 0;
  std::string unit;    // of both figures
  std::string target;  // in words
  bool met = false;
  double Ratio() const { return baseline > 0 ? ours / baseline : 0; }
};

// The rows measured on the live door (real processes on socket lines).
std::vector<TableRow> LiveRows();
// The rows measured in this process (vote counting, interpreter, console drawing).
std::vector<TableRow> InProcessRows();
// A call through the telnet line beside the same call through the plain line.
TableRow TelnetLineRow();

}  // namespace pollwright::bench
