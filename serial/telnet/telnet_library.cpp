// Loading libtelnet by its SONAME and looking up the telnet stream's functions in it.
#include "serial/telnet/telnet_library.h"

#include <dlfcn.h>

namespace pollwright {

namespace {

// The function `name` of `handle` as the table's type; false (and the reason) when absent.
template <typename Function>
bool LookUp(void* handle, const char* soname, const char* name, Function& function,
            std::string& error) {
  // Clears any error left by an earlier loader call, so the reason read below belongs to this
  // lookup.
  dlerror();
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function != nullptr) return true;
  // dlerror gives null when the symbol exists but its address is null, hence the fallback to an
  // empty reason.
  const char* reason = dlerror();
  error = std::string(soname) + " has no " + name + ": " + (reason != nullptr ? reason : "");
  return false;
}

}  // namespace

std::optional<TelnetLibrary> LoadTelnetLibrary(const char* soname, std::string& error) {
  // RTLD_NOW makes unresolved functions fail here, not at a first call in mid-session; RTLD_LOCAL
  // keeps the library's symbols from resolving those of libraries loaded later.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = std::string("cannot load ") + soname + ": " + (reason != nullptr ? reason : "");
    return std::nullopt;
  }
  TelnetLibrary library{};
  // The chain stops at the first missing function, so `error` names that one.
  const bool complete = LookUp(handle, soname, "telnet_init", library.init, error) &&
                        LookUp(handle, soname, "telnet_free", library.free, error) &&
                        LookUp(handle, soname, "telnet_recv", library.recv, error) &&
                        LookUp(handle, soname, "telnet_send", library.send, error) &&
                        LookUp(handle, soname, "telnet_negotiate", library.negotiate, error) &&
                        LookUp(handle, soname, "telnet_ttype_send", library.ttypeSend, error);
  if (!complete) {
    dlclose(handle);
    return std::nullopt;
  }
  // The handle is deliberately not closed here: the table's pointers lead into the mapped library.
  return library;
}

const char* BuiltTelnetSoname() { return POLLWRIGHT_TELNET_SONAME; }

const TelnetLibrary* BuiltTelnetLibrary(std::string& error) {
  struct Loaded {
    std::string error;
    std::optional<TelnetLibrary> library;
  };
  // Initialised once even when threads race; a failure is kept too, never retried.
  static const Loaded loaded = [] {
    Loaded result;
    result.library = LoadTelnetLibrary(BuiltTelnetSoname(), result.error);
    return result;
  }();
  // On success `error` is left untouched.
  if (!loaded.library) error = loaded.error;
  return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace pollwright
