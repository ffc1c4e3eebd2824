// Assembling the Linux devices.
#include "doorkit/platform/linux_platform.h"

#include <utility>

namespace pollwright {

LinuxPlatform::LinuxPlatform(LineChoice line, const ConsoleRequest& console, bool shellAllowed)
    : console_(OpenConsole(console, line, consoleError_)),
      shell_([this] { return console_->Descriptor(); }, shellAllowed),
      lines_(std::move(line)),
      end_(*console_),
      platform_{clock_, waiter_, *console_, *console_, shell_, lines_, multitasker_, end_,
                termination_} {}

LinuxPlatform::~LinuxPlatform() { console_->Close(); }

}  // namespace pollwright
