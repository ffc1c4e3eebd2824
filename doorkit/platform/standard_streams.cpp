// The tools' standard streams over C's stdio.
#include "doorkit/platform/standard_streams.h"

#include <ext/stdio_sync_filebuf.h>

#include <cstdio>
#include <istream>
#include <ostream>

namespace pollwright {
namespace {

// The three streams and their buffers, tied as std::cin and std::cerr are to std::cout.
struct StdioStreams {
  StdioStreams() {
    in.tie(&out);
    errors.tie(&out);
    errors.setf(std::ios::unitbuf);
  }

  __gnu_cxx::stdio_sync_filebuf<char> inBuffer{stdin};
  __gnu_cxx::stdio_sync_filebuf<char> outBuffer{stdout};
  __gnu_cxx::stdio_sync_filebuf<char> errorBuffer{stderr};
  std::istream in{&inBuffer};
  std::ostream out{&outBuffer};
  std::ostream errors{&errorBuffer};
};

}  // namespace

StandardStreams OpenStandardStreams() {
  static StdioStreams streams;
  return {streams.in, streams.out, streams.errors};
}

}  // namespace pollwright
