/*
 * Holds its source weakly, so a handle can outlive it; moving or disposing leaves an empty handle
 * with id 0.
 */
#include "platform/reactive/Subscription.h"

namespace platform {

detail::SubscriptionSource::~SubscriptionSource() = default;

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // Must come first: overwriting _source would leave the old subscription with no handle.
    Dispose();
    _source = std::move(other._source);
    _id = other._id;
    other._source.reset();
    other._id = 0;
  }
  return *this;
}

void Subscription::Dispose() noexcept {
  if (auto source = _source.lock()) source->Unsubscribe(_id);
  _source.reset();
  _id = 0;
}

bool Subscription::Active() const {
  auto source = _source.lock();
  return source && source->IsSubscribed(_id);
}

}  // namespace platform
