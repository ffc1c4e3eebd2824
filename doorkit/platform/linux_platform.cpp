// Assembling the Linux devices.
#include "doorkit/platform/linux_platform.h"

#include <utility>

namespace pollwright {

LinuxPlatform::LinuxPlatform(LineChoice line, const ConsoleRequest& console, bool shellAllowed,
                             const ConsolePlace& place)
    : console_(OpenConsole(console, line, consoleError_)),
      shell_([this] { return console_->Descriptor(); }, shellAllowed),
      hub_(*console_, shell_, OpenNodeSocket(place, socketNotice_)),
      lines_(std::move(line)),
      end_(hub_),
      platform_{clock_, waiter_, hub_, hub_, hub_, lines_, multitasker_, end_, termination_} {}

LinuxPlatform::~LinuxPlatform() { hub_.Close(); }

}  // namespace pollwright
