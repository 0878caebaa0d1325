/*
 * Ties one bus subscription to the lifetime of a move-only holder. Make subscribes first and then
 * records the bus, type and handler, and Reset uses the same three to unsubscribe. A non-null
 * _type marks a live subscription, and the bus is held weakly, so a holder does not keep it alive.
 */
#include "framework/kernel/bus/ScopedSubscription.h"

#include <utility>

#include "platform/core/Errors.h"

namespace framework {

// Nulling the source's _type is what hands over the duty to unsubscribe: the source's destructor
// then finds nothing to do.
ScopedSubscription::ScopedSubscription(ScopedSubscription&& other) noexcept
    : _bus(std::move(other._bus)),
      _type(std::exchange(other._type, nullptr)),
      _handler(other._handler),
      _global(other._global) {}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  if (this != &other) {
    // The subscription held so far must end before its fields are overwritten, as they are its
    // only record here.
    Reset();
    _bus = std::move(other._bus);
    _type = std::exchange(other._type, nullptr);
    _handler = other._handler;
    _global = other._global;
  }
  return *this;
}

ScopedSubscription ScopedSubscription::Make(const std::shared_ptr<IMessageBus>& bus, const std::type_info& type,
                                            const Handler& handler, bool global) {
  if (!bus) throw platform::MisuseError("ScopedSubscription without a bus");
  // Subscribing comes before the holder exists, so a throw here leaves no holder that would
  // unsubscribe something never subscribed. The cast relies on MakeGlobal, which accepts only a
  // global subscriber.
  if (global) static_cast<IMessageBusGlobalSubscriber&>(*bus).SubscribeToGlobalBusAs(type, handler);
  else bus->SubscribeTo(type, handler);
  ScopedSubscription s;
  s._bus = bus;
  s._type = &type;
  s._handler = handler;
  s._global = global;
  return s;
}

void ScopedSubscription::Reset() {
  // The fields are cleared before the bus is called, so a repeated or nested Reset returns at the
  // check below.
  const std::type_info* type = std::exchange(_type, nullptr);
  std::shared_ptr<IMessageBus> bus = _bus.lock();
  _bus.reset();
  if (!type || !bus) return;
  if (_global) static_cast<IMessageBusGlobalSubscriber&>(*bus).UnSubscribeFromGlobalBusAs(*type, _handler);
  else bus->UnSubscribeFrom(*type, _handler);
}

}  // namespace framework
