// The tools' standard streams over C's stdio.
#include "doorkit/platform/standard_streams.h"

#include <ext/stdio_sync_filebuf.h>

#include <cstdio>
#include <istream>
#include <ostream>

namespace pollwright {

StandardStreams OpenStandardStreams() {
  static __gnu_cxx::stdio_sync_filebuf<char> inBuffer(stdin);
  static __gnu_cxx::stdio_sync_filebuf<char> outBuffer(stdout);
  static __gnu_cxx::stdio_sync_filebuf<char> errorBuffer(stderr);
  static std::istream in(&inBuffer);
  static std::ostream out(&outBuffer);
  static std::ostream errors(&errorBuffer);
  static const bool tied = [] {
    in.tie(&out);
    errors.tie(&out);
    errors.setf(std::ios::unitbuf);
    return true;
  }();
  (void)tied;
  return {in, out, errors};
}

}  // namespace pollwright
