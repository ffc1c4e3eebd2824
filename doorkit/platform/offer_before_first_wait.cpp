// Making the offer once, at the first wait, then waiting as the waiter does.
#include "doorkit/platform/offer_before_first_wait.h"

#include <utility>

namespace pollwright {

OfferBeforeFirstWait::OfferBeforeFirstWait(InputWaiter& waiter, std::function<void()> offer)
    : waiter_(waiter), offer_(std::move(offer)) {}

void OfferBeforeFirstWait::WaitUntilTick(std::span<WaitedDescriptor> descriptors,
                                         std::uint32_t wakeTick) {
  if (!offer_) {
    waiter_.WaitUntilTick(descriptors, wakeTick);
    return;
  }
  std::exchange(offer_, nullptr)();
  for (WaitedDescriptor& waited : descriptors) waited.ready = false;
}

}  // namespace pollwright
