/*
 * Registers both buses as eager singles; the controller is constructed with the IMessageBus bound
 * here, so local subscriptions through either face land in one bus.
 */
#include "framework/kernel/bus/DIMessageBusInstaller.h"

#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/bus/MessageBusController.h"
#include "platform/di/Container.h"

namespace framework {

void DIMessageBusInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<MessageBus>().AsSingle().NonLazy();
  container.Bind<IMessageBusGlobalSubscriber>().To<MessageBusController>().AsSingle().NonLazy();
}

}  // namespace framework
