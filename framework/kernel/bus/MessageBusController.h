#pragma once
// The controller face of the bus: a global bus of its own, and the shared local bus it is
// given. Notify reaches the global subscribers first, then the local ones; Subscribe and
// UnSubscribe act on the local bus, the *GlobalBus operations on the global one. A
// handler that throws is dropped from the bus it threw on only.
//
// After Dispose (or, for the local half, ClearLocalBus) Notify and UnSubscribe do
// nothing and Subscribe is misuse, as on a disposed MessageBus.
#include <memory>

#include "framework/kernel/bus/IMessageBus.h"
#include "platform/di/Container.h"

namespace framework {

class MessageBusController : public IMessageBusGlobalSubscriber {
 public:
  using Dependencies = platform::di::Deps<IMessageBus>;

  // Throws MisuseError without a local bus.
  explicit MessageBusController(std::shared_ptr<IMessageBus> localBus);
  MessageBusController(const MessageBusController&) = delete;
  MessageBusController& operator=(const MessageBusController&) = delete;

  const std::shared_ptr<IMessageBus>& GlobalBus() const { return _globalBus; }
  const std::shared_ptr<IMessageBus>& LocalBus() const { return _localBus; }

  void SubscribeToGlobalBusAs(std::type_index type, const Handler& handler) override;
  void UnSubscribeFromGlobalBusAs(std::type_index type, const Handler& handler) override;
  void SubscribeTo(std::type_index type, const Handler& handler) override;
  void UnSubscribeFrom(std::type_index type, const Handler& handler) override;
  void NotifyAs(std::type_index type, const IMessageBusEvent& event) override;
  // Disposes the global bus, then the local bus, and lets go of both.
  void Dispose() override;

  // Disposes the local bus (the shared one: plain-face services lose it too).
  void ClearLocalBus();

 private:
  std::shared_ptr<IMessageBus> _globalBus;
  std::shared_ptr<IMessageBus> _localBus;
};

}  // namespace framework
