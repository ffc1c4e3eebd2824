// Assembling the Linux devices.
#include "doorkit/platform/linux_platform.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "doorkit/platform/console_factory.h"
#include "serial/line_environment.h"

namespace pollwright {
namespace {

// The descriptor the BBS names as the caller's line, so the console is never the caller's
// own terminal; -1 when none (or none that reads as a descriptor) is named.
int CallerLineDescriptor() {
  const std::string setting = LineDescriptorSetting();
  if (setting.empty()) return -1;
  if (setting == "stdio") return STDIN_FILENO;
  char* end = nullptr;
  errno = 0;
  const long descriptor = std::strtol(setting.c_str(), &end, 10);
  if (errno != 0 || end == setting.c_str() || *end != '\0' || descriptor < 0 ||
      descriptor > INT_MAX) {
    return -1;
  }
  return static_cast<int>(descriptor);
}

}  // namespace

LinuxPlatform::LinuxPlatform()
    : console_(OpenConsole(CallerLineDescriptor(), consoleError_)),
      shell_(console_->Descriptor()),
      end_(*console_),
      platform_{clock_, waiter_, *console_, *console_, shell_, lines_, multitasker_, end_,
                termination_} {}

LinuxPlatform::~LinuxPlatform() { console_->Close(); }

}  // namespace pollwright
