/*
 * Connects the friend operations to the dependency container. InstallBindings binds FriendsSystem
 * and one factory for each call type that FriendsSystem sends, so a new operation there needs its
 * factory bound here as well.
 */
#include "framework/meta/friends/DIFriendSystemInstaller.h"

#include "framework/meta/friends/CallAccept.h"
#include "framework/meta/friends/CallCancel.h"
#include "framework/meta/friends/CallInvite.h"
#include "framework/meta/friends/CallRefresh.h"
#include "framework/meta/friends/CallRemove.h"
#include "framework/meta/friends/CallSendGift.h"
#include "framework/meta/friends/FriendsSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DIFriendSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<FriendsSystem>().AsSingle().NonLazy();
  container.Bind<CallInvite::Factory>().AsSingle().NonLazy();
  container.Bind<CallAccept::Factory>().AsSingle().NonLazy();
  container.Bind<Friends::CallRemove::Factory>().AsSingle().NonLazy();
  container.Bind<CallCancel::Factory>().AsSingle().NonLazy();
  container.Bind<Friends::CallRefresh::Factory>().AsSingle().NonLazy();
  // Registered too, so SendGift reaches the server instead of failing every time.
  container.Bind<CallSendGift::Factory>().AsSingle().NonLazy();
}

void RegisterFriendComponents() {
  // The text is the key under which content finds the installer, so it has to stay the same even
  // if the class is renamed.
  platform::ComponentRegistry::Register<DIFriendSystemInstaller>("DIFriendSystemInstaller");
}

}  // namespace framework
