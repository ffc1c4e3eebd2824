// Proper-name case of callers' and sysops' names.
#include "app/shared/capitalize_name.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(CapitalizeName, GivesProperNameCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"JOHN O'BRIEN-SMITH", "John O'Brien-Smith"},
      {"j.r. ewing", "J.R. Ewing"},
      {"mcdonald", "Mcdonald"},
      {"ANNE-MARIE", "Anne-Marie"},
      {"SMITH-", "Smith-"},
      {"JOHN SYSOP", "John Sysop"},
      {" jane", " Jane"},            // a leading separator capitalises what follows
      {"a--b", "A--B"},              // the scan sees its own changes
      {"\x8e\x99LE", "\x8e\x99le"},  // only ASCII letters change
      {"x", "X"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CapitalizeName(c.in), c.out) << "input: " << c.in;
    EXPECT_EQ(CapitalizeName(CapitalizeName(c.in)), c.out) << "not idempotent: " << c.in;
  }
}

}  // namespace
}  // namespace pollwright
