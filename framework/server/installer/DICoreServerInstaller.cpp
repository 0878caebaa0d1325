/*
 * Composes the server layer in a container: shared services first, then a creator for each call
 * type. Services that are components live on the installer's own scene object, while the others
 * are built by the container. Code that sends a call later asks CallFactory for it by type, which
 * needs that type's creator bound here. Separately, the register function makes the component
 * types known by name, so that content can refer to them.
 */
#include "framework/server/installer/DICoreServerInstaller.h"

#include <memory>

#include "framework/kernel/boot/Installers.h"
#include "framework/server/CallSecuritySigner.h"
#include "framework/server/DIJsonInstaller.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/account/AccountCalls.h"
#include "framework/server/account/AttributionCalls.h"
#include "framework/server/account/SocialLinkCalls.h"
#include "framework/server/assertion/AssertionSystem.h"
#include "framework/server/catalogue/ChatCalls.h"
#include "framework/server/catalogue/InBoxCalls.h"
#include "framework/server/catalogue/QuestCalls.h"
#include "framework/server/consent/IdfaInstaller.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/engine/CallProgressSet.h"
#include "framework/server/engine/WebCallJsonEngine.h"
#include "framework/server/engine/WebCallJsonEngineEventsHandler.h"
#include "framework/server/engine/WebCallScheduler.h"
#include "framework/server/goals/ProgressGoalCalls.h"
#include "framework/server/goals/ProgressGoalsSystem.h"
#include "framework/server/installer/DebugSettings.h"
#include "framework/server/ranking/CallRefreshRanking.h"
#include "framework/server/ranking/DIRankingInstaller.h"
#include "framework/server/session/GenericDownloader.h"
#include "framework/server/session/UserSession.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"

namespace framework {
namespace {

// Returns the component already on the object, with whatever values it was given there, and adds
// one only when there is none. Installing again on the same object therefore does not add a
// second.
template <class C>
C& OnOwner(platform::SceneObject& owner) {
  C* component = owner.GetComponent<C>();
  return component ? *component : owner.AddComponent<C>();
}

}  // namespace

void DICoreServerInstaller::InstallBindings(platform::di::Container& container) {
  // The bound settings are a copy, so clearing the deciphered data below, and later changes made
  // through the container, leave the loaded asset as it was.
  auto bound = settings ? std::make_shared<CoreServerSettings>(*settings) : std::make_shared<CoreServerSettings>();
  bound->ClearDecryptedData();
  container.Bind<CoreServerSettings>().FromInstance(bound);
  // One clock for the process: the login reply sets its reference, every reader shares it.
  container.BindInterfacesAndSelfTo<ServerTimeController>().AsSingle();
  // The provider wraps the one controller bound just above, so its readers follow the same
  // reference time as those that use the controller directly.
  container.Bind<ITimeProvider>()
      .FromMethod([](platform::di::Container& c) {
        return std::make_shared<ServerTimeProvider>(c.Resolve<ServerTimeController>());
      })
      .AsSingle();
  container.Bind<IWebCallScheduler>().To<WebCallDefaultScheduler>().AsSingle();
  // The engine is a component, so it is found on or added to this object and bound as an existing
  // instance under its interface, where the scheduler above is left for the container to build.
  container.Bind<IWebCallEngine>().FromInstance(static_cast<IWebCallEngine*>(&OnOwner<WebCallJsonEngine>(Owner())));
  // NonLazy has it built although no code needs to ask for it.
  container.Bind<WebCallJsonEngineEventsHandler>().AsSingle().NonLazy();  // its hooks are found, not bound
  container.Bind<ISecuritySigner>().To<CallSecuritySigner>().AsSingle();
  container.Bind<IGenericDownloader>().FromInstance(
      static_cast<IGenericDownloader*>(&OnOwner<GenericDownloader>(Owner())));
  // A sender such as ProgressGoalsSystem asks this factory for a call by type and does not resolve
  // the creator itself. The creators below are therefore NonLazy, so that they are built without
  // being requested. A new call type needs its own line here: without a creator, Create gives null
  // and a milestone report ends there.
  container.Bind<CallFactory>().AsSingle().NonLazy();
  container.BindInterfacesAndSelfTo<CallUserController>().AsSingle();
  container.Bind<CallGameDataRefresh::Factory>().AsSingle().NonLazy();
  container.Bind<CallEcho::Factory>().AsSingle().NonLazy();
  container.Bind<CallUserRegister::Factory>().AsSingle().NonLazy();
  container.Bind<CallUserUpdateToken::Factory>().AsSingle().NonLazy();
  container.Bind<CallUserLogin::Factory>().AsSingle().NonLazy();
  container.Bind<CallUpdateNick::Factory>().AsSingle().NonLazy();
  container.Bind<CallUpdateLink::Factory>().AsSingle().NonLazy();
  container.Bind<CallCheckLink::Factory>().AsSingle().NonLazy();
  container.Bind<CallUserFillWarehouse::Factory>().AsSingle().NonLazy();
  container.Bind<CallUserConvertResource::Factory>().AsSingle().NonLazy();
  container.Bind<CallResolveAttribution::Factory>().AsSingle().NonLazy();
  container.Bind<CallProgressSet::Factory>().AsSingle().NonLazy();
  container.Bind<CallChangeAvatar::Factory>().AsSingle().NonLazy();
  // The component named in the field wins. Only when the field is empty is this object searched,
  // and a new component added if it has none. Either way the lookup is bound under its interface
  // alone.
  CallGeoIp* geoIp = GeoIpEngine.Get();
  if (!geoIp) geoIp = &OnOwner<CallGeoIp>(Owner());
  container.Bind<ICallGeoIp>().FromInstance(static_cast<ICallGeoIp*>(geoIp));
  container.Bind<CallAssignClientSideABTest::Factory>().AsSingle().NonLazy();
  container.Bind<CallForceABTest::Factory>().AsSingle().NonLazy();
  container.Bind<CallSetCampaign::Factory>().AsSingle().NonLazy();
  container.BindInterfacesAndSelfTo<SocialLinkCalls>().AsSingle();
  // The meta game's chat, inbox and quests; the milestone reports; the ranking refresh.
  container.Bind<CallAddMessage::Factory>().AsSingle().NonLazy();
  container.Bind<CallGetHistory::Factory>().AsSingle().NonLazy();
  container.Bind<CallInBoxRefresh::Factory>().AsSingle().NonLazy();
  container.Bind<CallInBoxClaim::Factory>().AsSingle().NonLazy();
  container.Bind<CallInBoxDelete::Factory>().AsSingle().NonLazy();
  container.Bind<CallQuestsRefresh::Factory>().AsSingle().NonLazy();
  container.Bind<CallQuestsClaim::Factory>().AsSingle().NonLazy();
  // ProgressGoalsSystem creates these four call types. The system itself is not bound here but by
  // ProgressGoalsModuleInstaller, so a container needs both installers for the reports to work.
  container.Bind<CallProgressGoalReached::Factory>().AsSingle().NonLazy();
  container.Bind<CallEventGoalCompleted::Factory>().AsSingle().NonLazy();
  container.Bind<CallAdViewed::Factory>().AsSingle().NonLazy();
  container.Bind<CallNoAdsConverted::Factory>().AsSingle().NonLazy();
  container.Bind<CallRefreshRanking::Factory>().AsSingle().NonLazy();
}

// The names are the keys by which content finds these types, so renaming a class must leave its
// string alone unless the content changes too.
void RegisterServerComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<DICoreServerInstaller>("DICoreServerInstaller");
  ComponentRegistry::Register<WebCallJsonEngine>("WebCallJsonEngine");
  ComponentRegistry::Register<GenericDownloader>("GenericDownloader");
  ComponentRegistry::Register<CallGeoIp>("CallGeoIp");
  // The wrapper turns the installer into a component, yet it is registered under the plain
  // installer's name.
  ComponentRegistry::Register<InstallerComponent<DIJsonInstaller>>("DIJsonInstaller");
  ComponentRegistry::Register<DebugSettings>("DebugSettings");
  // These modules register their own components, which keeps their names beside their code.
  // Calling this one function covers them as well.
  RegisterAssertionComponents();
  RegisterProgressGoalsComponents();
  RegisterRankingComponents();
  RegisterIdfaComponents();
}

}  // namespace framework
