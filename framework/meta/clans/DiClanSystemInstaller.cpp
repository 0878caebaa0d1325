/*
 * Registers the clan services in a dependency container, one shared instance per binding, and
 * separately makes the installer itself known to the component registry by name.
 */
#include "framework/meta/clans/DiClanSystemInstaller.h"

#include "framework/meta/clans/ClanMember.h"
#include "framework/meta/clans/ClanSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DiClanSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ClanFactory>().AsSingle();
  container.Bind<ClanMemberFactory>().AsSingle();
  // One binding names both the concrete type and the converter interface, so a consumer may ask
  // for either and reach the same object.
  container.Bind<ClanMemberJsonCreationConverter, IJsonCreationConverterBase>()
      .To<ClanMemberJsonCreationConverter>()
      .AsSingle()
      .Multi();
  container.BindInterfacesAndSelfTo<ClanWarehouse>().AsSingle();
  container.BindInterfacesAndSelfTo<ClanSystem>().AsSingle();
  // Lazy: the clan system takes them when it is made, and so registers them.
  container.Bind<CallCreateClan::Factory>().AsSingle();
  container.Bind<CallFindClan::Factory>().AsSingle();
  container.Bind<CallFindClanSuggestions::Factory>().AsSingle();
  container.Bind<CallGetClanInfo::Factory>().AsSingle();
  container.Bind<CallJoinClan::Factory>().AsSingle();
  container.Bind<CallKickPlayerFromClan::Factory>().AsSingle();
  container.Bind<CallLeaveClan::Factory>().AsSingle();
  container.Bind<CallUpdateClanDetails::Factory>().AsSingle();
}

// The name is a plain literal, not derived from the class, so renaming the class leaves content
// working as long as this text stays the same.
void RegisterClanComponents() { platform::ComponentRegistry::Register<DiClanSystemInstaller>("DiClanSystemInstaller"); }

}  // namespace framework
