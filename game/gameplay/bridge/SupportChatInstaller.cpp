/*
 * Binds the support chat's two interfaces to their implementations, testing each separately so
 * that a container holding one gains the other.
 */
#include "game/gameplay/bridge/SupportChatInstaller.h"

#include "platform/di/Container.h"

namespace game {

void HelpshiftCoreInstaller::Install(platform::di::Container& container) {
  if (!container.HasBinding<IHelpProviderService>()) container.Bind<IHelpProviderService>().To<HelpshiftAdapter>().AsSingle();
  if (!container.HasBinding<IHelpSystem>()) container.Bind<IHelpSystem>().To<HelpSystem>().AsSingle();
}

}  // namespace game
