// Process exit with the console restored.
#include "doorkit/platform/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace pollwright {

void ProcessEnd::End(int exitCode) {
  std::fflush(stdout);
  std::fflush(stderr);
  console_.Close();
  std::exit(exitCode);
}

}  // namespace pollwright
