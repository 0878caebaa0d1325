#include "framework/meta/clans/DiClanSystemInstaller.h"

#include "framework/meta/clans/ClanMember.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DiClanSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ClanMemberFactory>().AsSingle();
  container.Bind<ClanMemberJsonCreationConverter, IJsonCreationConverterBase>()
      .To<ClanMemberJsonCreationConverter>()
      .AsSingle()
      .Multi();
}

void RegisterClanComponents() { platform::ComponentRegistry::Register<DiClanSystemInstaller>("DiClanSystemInstaller"); }

}  // namespace framework
