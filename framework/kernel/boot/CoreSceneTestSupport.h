#pragma once
// Test support of the authored core scene ("Snake - Core") without the game: every
// component it names registered, the test assets and localisation loaded, preferences in
// memory, and the scene's text with the framework's own pieces in the game's places.
// The project container and the stand-ins the scene reaches are reset after each test.
#include <memory>
#include <string>
#include <utility>

#include "framework/kernel/assets/DIBundleInstaller.h"
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/meta/editor/DIGameEditorInstaller.h"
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
#include "framework/services/statistics/StatisticsSystem.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "framework/services/telemetry/calls/BiGameEventModuleInstaller.h"
#include "platform/di/Context.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/text/Localization.h"
#include "platform/ui/UiComponents.h"

namespace framework::testing {

class CoreSceneTest : public platform::testing::EngineTest {
 protected:
  CoreSceneTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Localization::Shared().LoadFromDirectory(platform::Resources::Root() / "Localization");
    platform::Preferences::SetCurrent(prefs);
    RegisterKernelComponents();
    RegisterKernelUiComponents();
    platform::ui::RegisterUiComponents();
    RegisterTelemetryComponents();
    RegisterTelemetryCallComponents();
    RegisterAnalyticsComponents();
    RegisterAttributionComponents();
    RegisterConsentComponents();
    RegisterVideoAdComponents();
    RegisterServerComponents();
    RegisterClanComponents();
    RegisterMetaInstallerComponents();
    RegisterAssetComponents();
    RegisterErrorComponents();
    RegisterStatisticsComponents();
    RegisterNotificationComponents();
    RegisterGameEditorComponents();
    RegisterInAppComponents();
    RegisterSalesComponents();
    ResetStandIns();
  }
  ~CoreSceneTest() override {
    // The project container hangs from process-wide state; the next test starts without one.
    platform::di::ProjectContext::Reset();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    ResetStandIns();
  }

  static void ResetStandIns() {
    platform::sdk::ConsentSdk::Shared().Reset();
    platform::sdk::MediationSdk::Shared().Reset();
  }

  // The authored core scene's text with the game's own components stood aside: the
  // framework's installer takes the data installer's place, plain tasks take the game's
  // task and its language set-up, and the game's ranking controller is left out.
  static std::string FrameworkCoreSceneText() {
    auto authored = platform::Resources::LoadJson("Scenes/Snake - Core");
    if (!authored) return {};
    std::string text = authored->dump();
    const std::pair<const char*, const char*> swaps[] = {
        {"\"PelloryGameDataInstaller\"", "\"Game.DIGameDataInstaller\""},
        {"\"type\":\"PelloryTaskSetBiGameEventDataProvider\"", "\"type\":\"Task\""},
        {"\"type\":\"InitLocale\"", "\"type\":\"Task\""},
        {"\"ProjectContext/Installers/GameRanking\",", ""},
        {"{\"name\":\"GameRanking\",\"components\":[{\"type\":\"Game.DIRankingInstaller\"}]},", ""},
    };
    for (auto [from, to] : swaps)
      if (size_t at = text.find(from); at != std::string::npos) text.replace(at, std::string(from).size(), to);
    return text;
  }
  // Registers the scene under its name, built from `text`.
  void RegisterCoreScene(const std::string& text) {
    auto scene = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(text));
    engine.RegisterScene("Snake - Core", [scene](platform::Scene& s) {
      platform::BuildScene(s, platform::Template("Snake - Core", scene));
    });
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
};

}  // namespace framework::testing
