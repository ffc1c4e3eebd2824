// The five caller fields start-up keeps for the session, all plain text, filled from the drop
// file or from the local-mode defaults.
#pragma once

#include <string>

namespace pollwright {

struct CallerFields {
  std::string UserName;
  std::string BaudText;
  std::string ComPort;
  std::string GraphicsFlag;
  std::string MinutesLeft;
};

}  // namespace pollwright
