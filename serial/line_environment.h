// Where the caller's line is, as the BBS tells the door through the environment:
// POLLWRIGHT_LINE_FD for a connection the BBS hands over, POLLWRIGHT_COM<n> for the device of
// serial port n. Read when asked, so a setting made during start-up counts.
#pragma once

#include <string>

namespace pollwright {

inline constexpr const char* kLineDescriptorVariable = "POLLWRIGHT_LINE_FD";

// The value of POLLWRIGHT_LINE_FD; empty when it is not set (or set to nothing).
std::string LineDescriptorSetting();
// The device path of serial port `portNumber`: POLLWRIGHT_COM<n> when set (any n from 1 up),
// else /dev/ttyS<n-1> for ports 1 to 4; empty when the port has no device.
std::string ComDevicePath(int portNumber);

}  // namespace pollwright
