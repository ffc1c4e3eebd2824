// Loading libtelnet: the library the build found gives every function of the table, the same
// table each time; a library that is not there, or one without the functions, gives nothing
// and a reason naming it with the loader's own words.
#include "serial/telnet/telnet_library.h"

#include <gtest/gtest.h>

#include <string>

namespace pollwright {
namespace {

TEST(TelnetLibrary, TheBuiltLibraryGivesEveryFunctionOnceLoaded) {
  std::string error;
  const TelnetLibrary* library = BuiltTelnetLibrary(error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_NE(library->init, nullptr);
  EXPECT_NE(library->free, nullptr);
  EXPECT_NE(library->recv, nullptr);
  EXPECT_NE(library->send, nullptr);
  EXPECT_NE(library->negotiate, nullptr);
  EXPECT_NE(library->ttypeSend, nullptr);
  EXPECT_EQ(BuiltTelnetLibrary(error), library);
}

struct FailureCase {
  const char* name;
  const char* soname;
  std::string said;    // what the reason starts with
  std::string loader;  // the loader's own words within it
};

class TelnetLibraryFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TelnetLibraryFailure, GivesNothingAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(LoadTelnetLibrary(GetParam().soname, error).has_value());
  EXPECT_EQ(error.rfind(GetParam().said, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().loader), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetLibraryFailure,
    ::testing::Values(
        FailureCase{"Missing", "libpollwright-absent.so.9",
                    "cannot load libpollwright-absent.so.9: ", "No such file or directory"},
        // The C library is there but holds none of libtelnet's functions.
        FailureCase{"WithoutTheFunctions", "libc.so.6",
                    "libc.so.6 has no telnet_init: ", "undefined symbol: telnet_init"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pollwright
