// Waiting in tests for an expected state with a time bound, never a blind sleep.
#pragma once

#include <chrono>
#include <functional>

namespace pollwright::testing {

// Calls `pump` (which should block briefly for new input, e.g. a poll with a short timeout)
// and then `done`, until `done` is true or `limit` has passed. True when `done` became true.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& pump,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pump();
  }
}

}  // namespace pollwright::testing
