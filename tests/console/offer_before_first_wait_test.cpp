// The waiter that offers the console socket at the door's first wait: the offer comes once,
// that first wait returns at once with nothing ready (the session then gathers its
// descriptors again, the socket's among them), and every later wait is the real waiter's.
#include "doorkit/platform/offer_before_first_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pollwright {
namespace {

// A waiter that logs each wait and finds the first descriptor ready.
class LoggingWaiter final : public InputWaiter {
 public:
  explicit LoggingWaiter(std::string& log) : log_(log) {}
  void WaitUntilTick(std::span<WaitedDescriptor> descriptors, std::uint32_t wakeTick) override {
    log_ += "wait " + std::to_string(wakeTick) + " ";
    if (!descriptors.empty()) descriptors[0].ready = true;
  }

 private:
  std::string& log_;
};

TEST(OfferBeforeFirstWait, OffersAtTheFirstWaitWhichReturnsAtOnceThenWaitsAsTheWaiter) {
  std::string log;
  LoggingWaiter real(log);
  OfferBeforeFirstWait waiter(real, [&log] { log += "offer "; });
  std::array<WaitedDescriptor, 2> waited{{{3, true}, {4, true}}};
  waiter.WaitUntilTick(waited, 10);
  EXPECT_EQ(log, "offer ");
  EXPECT_FALSE(waited[0].ready || waited[1].ready) << "nothing is ready after the offer";
  waiter.WaitUntilTick(waited, 11);
  waiter.WaitUntilTick({}, 12);
  EXPECT_EQ(log, "offer wait 11 wait 12 ");
  EXPECT_TRUE(waited[0].ready);
}

}  // namespace
}  // namespace pollwright
