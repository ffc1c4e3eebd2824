// The door as a sysop installs it, for the tests of the installation: the tree `cmake
// --install` made under a scratch DESTDIR (prefix /usr/local, as `make install` has it) and
// the tree the Debian package unpacks to (prefix /usr). Both are made by the test fixtures
// before these tests run.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pollwright::testing {

struct InstalledTree {
  std::string name;
  std::filesystem::path prefix;  // what /usr or /usr/local became in the scratch root

  std::filesystem::path Program() const { return prefix / "bin/pollwright"; }
  std::filesystem::path Shared() const { return prefix / "share/pollwright"; }
  std::filesystem::path Documents() const { return prefix / "share/doc/pollwright"; }
  std::filesystem::path ManualPage() const { return prefix / "share/man/man1/pollwright.1.gz"; }
  // The console module, in the package's private library directory.
  std::filesystem::path Module() const {
    return prefix / POLLWRIGHT_CURSES_MODULE_INSTALL_DIR / "curses-console.so";
  }
};

// Names the tree in a failure message.
inline void PrintTo(const InstalledTree& tree, std::ostream* out) { *out << tree.name; }

inline std::vector<InstalledTree> InstalledTrees() {
  return {{"Staged", std::filesystem::path(POLLWRIGHT_STAGED_ROOT) / "usr/local"},
          {"Package", std::filesystem::path(POLLWRIGHT_PACKAGE_ROOT) / "usr"}};
}

}  // namespace pollwright::testing
