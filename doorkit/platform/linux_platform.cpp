// Assembling the Linux devices.
#include "doorkit/platform/linux_platform.h"

#include <utility>

namespace pollwright {

// Builds the devices in the header's declaration order, on which they depend: consoleError_ exists
// before OpenConsole fills it, and `line` is read there before lines_ moves it away. firstWait_
// comes before hub_, but its callback uses hub_ only at a later wait.
LinuxPlatform::LinuxPlatform(LineChoice line, const ConsoleRequest& console, bool shellAllowed,
                             ConsolePlace place, std::FILE* notices)
    : console_(OpenConsole(console, line, consoleError_)),
      firstWait_(waiter_,
                 [this, place = std::move(place), notices] { OfferSocket(place, notices); }),
      shell_([this] { return console_->Descriptor(); }, shellAllowed),
      hub_(*console_, shell_, nullptr),
      lines_(std::move(line)),
      end_(hub_),
      platform_{clock_, firstWait_, hub_, hub_, hub_, lines_, multitasker_, end_, termination_} {}

void LinuxPlatform::OfferSocket(const ConsolePlace& place, std::FILE* notices) {
  std::string notice;
  hub_.Offer(OpenNodeSocket(place, notice));
  if (!notice.empty()) std::fprintf(notices, "%s\n", notice.c_str());
}

// Runs before any member is destroyed, while the console behind hub_ still exists.
LinuxPlatform::~LinuxPlatform() { hub_.Close(); }

}  // namespace pollwright
