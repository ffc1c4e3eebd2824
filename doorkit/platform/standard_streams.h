// The process's standard input, output and error as C++ streams, for the sysop's tools. They
// are made the first time a tool asks for them: a door never makes any C++ stream, since
// setting one up (the locale it carries) is a measurable share of every door's start, and the
// door writes its few notices through C's standard error instead.
#pragma once

#include <iosfwd>

namespace pollwright {

struct StandardStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& errors;
};

// Each stream reads or writes through C's stdin, stdout and stderr at once, in step with any
// C output: input flushes the output first, and every write to `errors` goes out at once.
StandardStreams OpenStandardStreams();

}  // namespace pollwright
