#pragma once
// A subscription that ends with its holder: keep one as a member of an object that is not
// an engine object, and the handler is unsubscribed when the member goes. Safe when the
// bus is gone or disposed first.
//
//   _onLogin = ScopedSubscription::Make<LoginOkEvent>(bus, Handler::Bind(this, &Menu::OnLogin));
#include <memory>
#include <typeinfo>

#include "framework/kernel/bus/IMessageBus.h"

namespace framework {

class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(ScopedSubscription&& other) noexcept;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ~ScopedSubscription() { Reset(); }

  // Subscribes now; throws as Subscribe does.
  template <class T>
  static ScopedSubscription Make(const std::shared_ptr<IMessageBus>& bus, const Handler& handler) {
    return Make(bus, typeid(T), handler, false);
  }
  template <class T>
  static ScopedSubscription MakeGlobal(const std::shared_ptr<IMessageBusGlobalSubscriber>& bus,
                                       const Handler& handler) {
    return Make(bus, typeid(T), handler, true);
  }

  // Unsubscribes now (once).
  void Reset();
  bool Active() const { return _type != nullptr; }

 private:
  static ScopedSubscription Make(const std::shared_ptr<IMessageBus>& bus, const std::type_info& type,
                                 const Handler& handler, bool global);

  std::weak_ptr<IMessageBus> _bus;
  const std::type_info* _type = nullptr;
  Handler _handler;
  bool _global = false;
};

}  // namespace framework
