// Assembling the Linux devices.
#include "doorkit/platform/linux_platform.h"

#include <unistd.h>

#include <optional>

#include "doorkit/platform/console_factory.h"
#include "serial/descriptor_line_port.h"
#include "serial/line_environment.h"

namespace pollwright {
namespace {

// The descriptor the BBS names as the caller's line, so the console is never the caller's
// own terminal; -1 when none (or none that reads as a descriptor) is named.
int CallerLineDescriptor() {
  const std::optional<LineDescriptors> line = ParseLineDescriptors(LineDescriptorSetting());
  return line ? line->read : -1;
}

}  // namespace

LinuxPlatform::LinuxPlatform(Charset charset)
    : console_(OpenConsole(CallerLineDescriptor(), consoleError_)),
      shell_([this] { return console_->Descriptor(); }),
      lines_([this](int lineDescriptor) { LineTaken(lineDescriptor); }, charset),
      end_(*console_),
      platform_{clock_, waiter_, *console_, *console_, shell_, lines_, multitasker_, end_,
                termination_} {}

LinuxPlatform::~LinuxPlatform() { console_->Close(); }

// A drop file can name the caller's descriptor after the console was chosen. When that line
// turns out to be the controlling terminal the console was taken from, the terminal is the
// caller's: it is handed back and the door goes on without a console.
void LinuxPlatform::LineTaken(int lineDescriptor) {
  if (ConsoleNamedBySetting()) return;
  if (IsCallersLine(lineDescriptor)) console_->Close();
}

}  // namespace pollwright
