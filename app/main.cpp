// The door's entry: the Linux devices, the local screen and the kit session, then the
// start-up. It runs in the door's directory and takes no arguments (beyond --help and
// --version).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "app/startup.h"
#include "doorkit/door.h"
#include "doorkit/screen/local_screen.h"
#include "doorkit/platform/linux_platform.h"
#include "doorkit/screen/text_screen.h"

namespace {

constexpr const char* kUsage =
    "Usage: pollwright\n"
    "A poll door for bulletin-board systems. Run it in the door's directory, which holds\n"
    "pollcfg.dat, the screen files and the data files. The caller's line, the console and\n"
    "the drop file are chosen by POLLWRIGHT_LINE_FD, POLLWRIGHT_COM<n>, POLLWRIGHT_CONSOLE\n"
    "and POLLWRIGHT_DROP_FILE; see the README.\n";

// The caller's character set as POLLWRIGHT_CHARSET gives it: "cp437" (also when unset) or
// "utf8"; nothing for any other value.
std::optional<pollwright::Charset> CharsetSetting() {
  const char* value = std::getenv("POLLWRIGHT_CHARSET");
  if (value == nullptr || std::strcmp(value, "cp437") == 0) return pollwright::Charset::Cp437;
  if (std::strcmp(value, "utf8") == 0) return pollwright::Charset::Utf8;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "pollwright " << POLLWRIGHT_VERSION << '\n';
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return 0;
  }
  const std::optional<pollwright::Charset> charset = CharsetSetting();
  if (!charset) {
    std::cerr << "POLLWRIGHT_CHARSET=" << std::getenv("POLLWRIGHT_CHARSET")
              << ": not a character set (give cp437 or utf8)\n";
    return 2;
  }
  pollwright::TextScreen screen;
  pollwright::LocalScreen localScreen(screen);  // starts as LocalScreenInit leaves it
  pollwright::LinuxPlatform devices(*charset);
  if (!devices.ConsoleError().empty()) {
    std::cerr << devices.ConsoleError() << " (running without a console)\n";
  }
  pollwright::Door door(devices.platform(), screen, localScreen);
  pollwright::RunDoor(door, devices.platform(), screen, std::cerr);
}
