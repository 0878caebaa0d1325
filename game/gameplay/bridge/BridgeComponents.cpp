/*
 * Maps the component names used in scene content to the C++ types behind them, first for the
 * bridge's own classes and then, module by module, for the framework's services. It has to run
 * before a scene naming these components is loaded, above all the core scene that CoreService
 * loads by itself. The game's ranking controller is not covered here although the core scene names
 * it too: it has its own call, RegisterRankingComponents.
 */
#include "game/gameplay/bridge/BridgeComponents.h"

#include "framework/kernel/assets/DIBundleInstaller.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/meta/editor/DIGameEditorInstaller.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/server/purchases/DIInAppInstaller.h"
#include "framework/server/sales/ExampleSalesMenu.h"
#include "framework/services/ads/DIVideoAdInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/attribution/AppsflyerTasks.h"
#include "framework/services/consent/TaskConsentForm.h"
#include "framework/services/errors/ErrorModuleInstaller.h"
#include "framework/services/notifications/LocalPushNotificationApi.h"
#include "framework/services/purchases/PurchaseSystem.h"
#include "framework/services/push/FirebaseMessagingController.h"
#include "framework/services/social/AchievementSystem.h"
#include "framework/services/statistics/StatisticsSystem.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "framework/services/telemetry/calls/BiGameEventModuleInstaller.h"
#include "game/gameplay/bridge/BridgeWidgets.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/InitLocale.h"
#include "game/gameplay/bridge/PelloryBiGameEvents.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace game {

void RegisterBridgeComponents() {
  using platform::ComponentRegistry;
  // The string is the name that content carries, the template argument the class built for it. A
  // class can be renamed freely as long as its string stays the same.
  ComponentRegistry::Register<CoreService>("CoreService");
  ComponentRegistry::Register<PelloryGameDataInstaller>("PelloryGameDataInstaller");
  // This start-up task gives the event queue the game's own data provider, so queued events carry
  // the current goal and the player's resources.
  ComponentRegistry::Register<PelloryTaskSetBiGameEventDataProvider>("PelloryTaskSetBiGameEventDataProvider");
  ComponentRegistry::Register<InitLocale>("InitLocale");
  ComponentRegistry::Register<SetWelcomeMsg>("SetWelcomeMsg");
  ComponentRegistry::Register<AdvertisingTrackingService>("AdvertisingTrackingService");
  ComponentRegistry::Register<NativeReviewRequest>("NativeReviewRequest");
  // The core scene's service installers: the framework's own registration does not know them yet.
  framework::RegisterTelemetryComponents();
  framework::RegisterTelemetryCallComponents();
  framework::RegisterAnalyticsComponents();
  framework::RegisterAttributionComponents();
  framework::RegisterErrorComponents();
  framework::RegisterStatisticsComponents();
  framework::RegisterNotificationComponents();
  framework::RegisterPushComponents();
  framework::RegisterAchievementComponents();
  framework::RegisterPurchasesModuleComponents();
  framework::RegisterConsentComponents();
  framework::RegisterVideoAdComponents();
  framework::RegisterServerComponents();
  framework::RegisterInAppComponents();
  framework::RegisterSalesComponents();  // the purchases' start-up task
  framework::RegisterClanComponents();
  framework::RegisterMetaInstallerComponents();
  framework::RegisterAssetComponents();
  framework::RegisterGameEditorComponents();
  // An installer newly added to the core scene needs its module registered in this list too,
  // unless RegisterKernelComponents already covers it.
  framework::RegisterTemplateComponents();
}

}  // namespace game
