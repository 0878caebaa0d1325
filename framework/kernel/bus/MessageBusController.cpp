/*
 * Puts two buses behind one face by forwarding each operation to the global or the local one. A
 * null pointer marks a half that has been let go: subscribing then throws through Live, while
 * unsubscribing and notifying pass over it. The local bus is shared with its other users, so
 * disposing it here ends it for them too.
 */
#include "framework/kernel/bus/MessageBusController.h"

#include "framework/kernel/bus/MessageBus.h"
#include "platform/core/Errors.h"

namespace framework {
namespace {

IMessageBus& Live(const std::shared_ptr<IMessageBus>& bus) {
  if (!bus) throw platform::MisuseError("message bus: Subscribe on a disposed bus controller");
  return *bus;
}

}  // namespace

MessageBusController::MessageBusController(std::shared_ptr<IMessageBus> localBus)
    : _globalBus(std::make_shared<MessageBus>()), _localBus(std::move(localBus)) {
  // Tests the member, because the parameter is already moved from and would be null even for a
  // valid bus.
  if (!_localBus) throw platform::MisuseError("MessageBusController needs a local bus");
}

void MessageBusController::SubscribeToGlobalBusAs(std::type_index type, const Handler& handler) {
  Live(_globalBus).SubscribeTo(type, handler);
}

void MessageBusController::UnSubscribeFromGlobalBusAs(std::type_index type, const Handler& handler) {
  if (_globalBus) _globalBus->UnSubscribeFrom(type, handler);
}

void MessageBusController::SubscribeTo(std::type_index type, const Handler& handler) {
  Live(_localBus).SubscribeTo(type, handler);
}

void MessageBusController::UnSubscribeFrom(std::type_index type, const Handler& handler) {
  if (_localBus) _localBus->UnSubscribeFrom(type, handler);
}

void MessageBusController::NotifyAs(std::type_index type, const IMessageBusEvent& event) {
  // Held for the dispatch: a handler may dispose the controller.
  std::shared_ptr<IMessageBus> global = _globalBus;
  std::shared_ptr<IMessageBus> local = _localBus;
  if (global) global->NotifyAs(type, event);
  if (local) local->NotifyAs(type, event);
}

void MessageBusController::Dispose() {
  if (_globalBus) _globalBus->Dispose();
  if (_localBus) _localBus->Dispose();
  _globalBus.reset();
  _localBus.reset();
}

void MessageBusController::ClearLocalBus() {
  // The pointer is kept, so a later Subscribe still reaches the disposed bus and it is that bus
  // that throws, not Live.
  if (_localBus) _localBus->Dispose();
}

}  // namespace framework
