// The line settings read from the environment.
#include "serial/line_environment.h"

#include <cstdlib>

namespace pollwright {

namespace {
// A variable that is unset and one set to nothing both come back empty, so callers need one test.
std::string Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}
}  // namespace

std::string LineDescriptorSetting() { return Variable(kLineDescriptorVariable); }

std::string ComDevicePath(int portNumber) {
  // Refused before the lookup, so POLLWRIGHT_COM0 is never consulted.
  if (portNumber < 1) return {};
  std::string path = Variable("POLLWRIGHT_COM" + std::to_string(portNumber));
  if (!path.empty()) return path;
  if (portNumber > 4) return {};
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

}  // namespace pollwright
