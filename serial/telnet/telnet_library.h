// libtelnet as the telnet stream calls it: loaded into the process (dlopen) only when a line
// speaks telnet, so a door on any other line never maps the library nor the zlib it pulls in.
// The table holds the few functions the stream uses, each looked up once, typed by libtelnet's
// own prototypes.
#pragma once

#include <optional>
#include <string>

#include <libtelnet.h>

namespace pollwright {

struct TelnetLibrary {
  decltype(&telnet_init) init;
  decltype(&telnet_free) free;
  decltype(&telnet_recv) recv;
  decltype(&telnet_send) send;
  decltype(&telnet_negotiate) negotiate;
  decltype(&telnet_ttype_send) ttypeSend;
};

// Loads the library named `soname` and looks up every function of the table. Nothing when
// either fails: `error` then names the library (and the function missing) with the loader's
// own reason. A library once loaded stays for the life of the process.
std::optional<TelnetLibrary> LoadTelnetLibrary(const char* soname, std::string& error);

// The SONAME of the libtelnet the program was built against.
const char* BuiltTelnetSoname();

// That library, loaded the first time it is asked for; every later call gives the same table,
// or the same failure with its reason in `error`.
const TelnetLibrary* BuiltTelnetLibrary(std::string& error);

}  // namespace pollwright
