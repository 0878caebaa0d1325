#pragma once
// The purchase tests' fixture: one engine run of the purchase services against the
// stand-in device store (its unconfirmed purchases in a data folder of the test's own or
// the one given) and the reference server with its purchase commands, the bundle's
// records in the static model, and the store started as the start-up task starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/server/purchases/DIInAppInstaller.h"
#include "framework/server/testing/PurchaseServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/system/TempFolder.h"

namespace framework::testing {

using platform::sdk::Behaviour;
using platform::sdk::DeviceStore;
using platform::serial::Json;

inline std::string ReadAsset(const std::string& relative) {
  std::ifstream file(std::string(SNAKE_TEST_ASSETS) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline const char* COINS = "com.snake.coins1";

// One short line per analytics event.
inline std::string Line(const IEvent& e) {
  if (auto* d = dynamic_cast<const DesignEvent*>(&e)) {
    std::string out = "design " + d->Name;
    for (const auto& c : d->Categories) out += " " + c;
    if (auto it = d->Parameters.find("tries"); it != d->Parameters.end()) out += " tries=" + it->second;
    return out;
  }
  if (auto* c = dynamic_cast<const CheckoutInitiatedEvent*>(&e)) return "checkout " + c->itemId;
  if (auto* b = dynamic_cast<const BusinessEvent*>(&e)) return "business " + b->ItemId + " " + b->PriceString;
  if (auto* r = dynamic_cast<const ResourceEvent*>(&e))
    return std::string(r->OperationType == ResourceEvent::EType::Addition ? "add " : "sub ") + r->ResourceType + " " +
           std::to_string(static_cast<int>(r->ResourceAmount));
  if (auto* x = dynamic_cast<const ErrorEvent*>(&e)) return "error " + x->Name;
  return "other";
}

// One engine run of the purchase services on a data folder, over a static model of the
// host's type (a game's own in-app records).
template <class StaticModel = GameStaticModel<>>
class PurchasesOver : public ServerFixture {
 public:
  explicit PurchasesOver(const std::filesystem::path& dataFolder = {}) : _dataFolder(dataFolder) {
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(staticData);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<UserModel>().FromInstance(player);
      c.Bind<DeviceStore>().FromInstance(store);
      c.Bind<RestartManager>().FromInstance(&restart);
      c.Bind<InAppSettings>().FromInstance(inAppSettings);
      installer.nativeInAppSystem = &native;
      installer.inAppSystem = &inApp;
      installer.InstallBindings(c);
      if (moreInstallers) moreInstallers(c);
    };
  }

  // The server's thread may still answer a delayed request through `purchases`.
  ~PurchasesOver() override { server.Stop(); }

  void SetUp() override {
    Json bundle = Json::parse(ReadAsset("ServerData/gamedata-server.json"));
    ASSERT_TRUE(platform::serial::PopulateText(*staticData, bundle["gameData"].dump()).ok());
    session = server.OpenSession("player-1");
    Settings().SetSession(session);
    Container().Inject(native);
    Container().Inject(inApp);
    inGame = Container().Resolve<IInGameSystem>();
    restart.SetInactivityCheckDisabled(false);
  }

  // The start-up task's order: the store, then the services.
  void StartStore() {
    bool started = false;
    native.Initialize([&] { started = true; });
    inApp.Initialize();
    inGame->Initialize();
    EXPECT_TRUE(started);
    Step(2);
  }

  std::shared_ptr<const InAppStaticModel> Record(const std::string& id) { return staticData->GetInApp(id); }

  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : const_cast<PurchasesOver*>(this)->Analytics().Events()) {
      const std::string line = Line(*e);
      // The call engine's own trail is tested with it.
      if (line.find(" Server") != std::string::npos || line.rfind("error RESULT", 0) == 0 ||
          line.rfind("error CLIENT", 0) == 0 || line == "error ASSERTION_FAILED" || line == "other")
        continue;
      out.push_back(line);
    }
    return out;
  }

  platform::testing::TempFolder ownFolder;
  std::filesystem::path _dataFolder;
  std::shared_ptr<StaticModel> staticData = std::make_shared<StaticModel>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  std::shared_ptr<InAppSettings> inAppSettings = std::make_shared<InAppSettings>();
  std::shared_ptr<DeviceStore> store = std::make_shared<DeviceStore>(
      DeviceStore::ReadCatalogue(ReadAsset("Settings/StoreCatalog.json")),
      _dataFolder.empty() ? ownFolder.Path() : _dataFolder, server.Settings().receiptKey);
  RestartManager& restart = Make("Restart").AddComponent<RestartManager>();
  NativeInAppSystemStore& native = Make("Store").AddComponent<NativeInAppSystemStore>();
  InAppSystem& inApp = Make("InApps").AddComponent<InAppSystem>();
  DIInAppInstaller& installer = Make("Installer").AddComponent<DIInAppInstaller>();
  std::shared_ptr<IInGameSystem> inGame;
  std::function<void(platform::di::Container&)> moreInstallers;  // set before the first Build
  PurchaseServer purchases{server};
  std::string session;
};

using Purchases = PurchasesOver<>;

}  // namespace framework::testing
