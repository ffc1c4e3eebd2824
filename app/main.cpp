// The door's entry: the Linux devices, the local screen and the kit session, then the
// start-up. It runs in the door's directory and takes no arguments (beyond --help and
// --version).
#include <cstring>
#include <iostream>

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
  pollwright::TextScreen screen;
  pollwright::LocalScreen localScreen(screen);  // starts as LocalScreenInit leaves it
  pollwright::LinuxPlatform devices;
  if (!devices.ConsoleError().empty()) {
    std::cerr << devices.ConsoleError() << " (running without a console)\n";
  }
  pollwright::Door door(devices.platform(), screen, localScreen);
  pollwright::RunDoor(door, devices.platform(), screen, std::cerr);
}
