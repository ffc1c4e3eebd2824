// libtelnet for the tests, benchmarks and fuzz targets that make telnet streams themselves:
// the library the build found, loaded as the door loads it; a run without it stops at once
// with the loader's reason, since nothing it measures could mean anything.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "serial/telnet/telnet_library.h"

namespace pollwright::testing {

inline const TelnetLibrary& LoadedTelnet() {
  std::string error;
  const TelnetLibrary* library = BuiltTelnetLibrary(error);
  if (library == nullptr) {
    std::fprintf(stderr, "libtelnet: %s\n", error.c_str());
    std::abort();
  }
  return *library;
}

}  // namespace pollwright::testing
