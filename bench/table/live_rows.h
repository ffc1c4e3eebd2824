// The groups of live rows, each measured on real processes in one go.
#pragma once

#include <vector>

#include "bench/table/table_row.h"

namespace pollwright::bench {

std::vector<TableRow> IdleAndEchoRows();
std::vector<TableRow> PagingRows();
std::vector<TableRow> StartUpRows();

}  // namespace pollwright::bench
