// The speed table: every row measured in one run, Pollwright's figure beside the baseline's
// from the same run, their ratio and the target. The machine may be shared and loaded, which
// is why the rows compare within the run rather than against fixed figures.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "bench/table/live_rows.h"
#include "bench/table/table_row.h"

namespace {

using pollwright::bench::TableRow;

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

void Print(const std::vector<TableRow>& rows) {
  std::printf("| %-56s | %12s | %12s | %7s | %-26s | %s |\n", "What (measured)", "Pollwright",
              "Baseline", "Ratio", "Target", "Met");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(58, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(9, '-').c_str(),
              std::string(28, '-').c_str(), "-----");
  for (const TableRow& row : rows) {
    std::printf("| %-56s | %9.3f %-2s | %9.3f %-2s | %7.2f | %-26s | %-3s |\n", row.what.c_str(),
                row.ours, row.unit.substr(0, 2).c_str(), row.baseline,
                row.unit.substr(0, 2).c_str(), row.Ratio(), row.target.c_str(),
                row.met ? "yes" : "NO");
  }
}

// With arguments, only the groups named (idle, paging, local, start) are measured.
bool Wanted(int argc, char** argv, std::string_view group) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == group) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  namespace bench = pollwright::bench;
  const double loadBefore = LoadAverage();
  std::vector<TableRow> rows;
  if (Wanted(argc, argv, "idle")) {
    rows = bench::IdleAndEchoRows();
    if (rows.size() < 4) std::fprintf(stderr, "the idle and echo measurement did not finish\n");
  }
  if (Wanted(argc, argv, "paging")) {
    for (TableRow& row : bench::PagingRows()) rows.push_back(row);
  }
  if (Wanted(argc, argv, "local")) {
    for (TableRow& row : bench::InProcessRows()) rows.push_back(row);
  }
  if (Wanted(argc, argv, "start")) {
    for (TableRow& row : bench::StartUpRows()) rows.push_back(row);
  }
  Print(rows);
  std::printf("Load average %.2f at the start, %.2f at the end, on %u processors.\n", loadBefore,
              LoadAverage(), std::thread::hardware_concurrency());
  std::printf(
      "Units: wake-ups a second per node; %% of one core; system calls per key (strace);"
      " us of processor time per key; ms of the door's processor time for the whole"
      " listing; us per count; MB/s of art; ms of processor time per Present (median of"
      " 400); ms of the door's processor time per call on a line; ms from fork to the last"
      " title byte (median of 101).\n");
  for (const TableRow& row : rows) {
    if (!row.met) return 1;
  }
  return 0;
}
