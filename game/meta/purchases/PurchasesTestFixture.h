/*
 * Builds one in-process run of the purchase systems and a scripted listener that watches it.
 * GameRun::SetUp puts the service components into one engine, Buy starts a purchase through the
 * dispatcher and steps the engine until the listener has heard an outcome, and Settle gives the
 * reward icons time to finish. Screen writes down each callback as a line of text and, when told
 * to, hands a success on to the rewards service. Nothing here registers a Screen with the
 * dispatcher, so a test connects it before calling Buy.
 */
#pragma once
// The game's purchase tests' fixture: one engine run of the game's purchase systems
// (record, bridge, icon flier, rewards, dispatcher) over the framework's purchase services,
// the stand-in device store and the reference server, logged in as "player-1".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/server/purchases/PurchaseTestFixture.h"
#include "game/GameComponents.h"
#include "game/core/IPurchases.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "game/testing/ScreenFit.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/system/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game::testing {

using framework::testing::Behaviour;
using framework::testing::Fault;

inline constexpr const char* PACK = "no_ads_pack";  // 1,500 coins, 2 magnets, 3 compasses, 24 h, no ads

// A screen that offers purchases: what it hears, and whether it grants on success.
struct Screen : IPurchasesInAppEventsListener {
  explicit Screen(bool grants_ = true) : grants(grants_) {}
  // Puts words in place of a null, so a line can always be compared as text: with neither argument
  // it ends in "no call no record".
  static std::string Name(const CallInApp* call, const InAppStaticModel* record) {
    return (call ? std::to_string(call->result) : std::string("no call")) + " " + (record ? record->id : "no record");
  }
  void OnPurchaseInAppStart(const InAppStaticModel& record) override { heard.push_back("start " + record.id); }
  void OnPurchaseInAppCancel(const CallInApp* call, const InAppStaticModel* record) override {
    heard.push_back("cancel " + Name(call, record));
  }
  void OnPurchaseInAppError(const CallInApp* call, const InAppStaticModel* record) override {
    heard.push_back("error " + Name(call, record));
  }
  void OnPurchaseInAppUnknownError(const CallInApp* call, const InAppStaticModel* record) override {
    heard.push_back("unknown " + Name(call, record));
  }
  void OnPurchaseInAppSuccess(const CallInApp* call, const InAppStaticModel* record) override {
    heard.push_back("success " + Name(call, record));
    // Runs before the grant, so a test can look at or change the state while the rewards are still
    // outstanding; afterGrant below runs even when nothing was granted.
    if (onSuccess) onSuccess();
    // Both callbacks hold this Screen by plain pointer, so it must live until the last of them has
    // run.
    if (grants && record)
      PurchasesRewardsService::Instance()->GiveInAppRewards(*record, [this] { ++landings; }, [this] { ++ends; });
    if (afterGrant) afterGrant();
  }
  // Counts lines, not kinds: "start ..." is the first line and the outcome the second. The list is
  // never cleared here, so a Screen reused for another purchase answers true at once unless the
  // test empties it.
  bool Outcome() const { return heard.size() > 1; }

  bool grants;
  std::vector<std::string> heard;
  int landings = 0;
  int ends = 0;
  std::function<void()> onSuccess;
  std::function<void()> afterGrant;
  platform::Connection connection;
};

// One run of the game's purchase systems over the framework's purchase services.
class GameRun : public framework::testing::PurchasesOver<PelloryGameStaticModel> {
 public:
  explicit GameRun(std::shared_ptr<platform::MemoryPreferences> prefs_,
                   const std::filesystem::path& folder = {})
      : PurchasesOver(folder), prefs(std::move(prefs_)) {}
  // GoogleTest leaves TestBody pure virtual; an empty body lets a test create a GameRun as a plain
  // object.
  void TestBody() override {}

  void SetUp() override {
    PurchasesOver::SetUp();
    RegisterGameComponents();
    // The preferences and the player id are set before the first component is made, so no service
    // can start with other ones.
    platform::Preferences::SetCurrent(prefs);
    player->id_user = "player-1";
    Make("Shell").AddComponent<GameSystem>();
    Make("Core").AddComponent<CoreService>();
    mover = &Make("Mover").AddComponent<UIElementMover>();
    Make("Rewards").AddComponent<PurchasesRewardsService>();
    dispatcher = &Make("Purchases").AddComponent<PurchasesSystem>();
    Step(1);
  }

  const PlayerModel& PlayerRecord() const { return PlayerRecordService::Instance()->Record(); }
  // Loads into a fresh model, so the answer does not come from the record the service holds in
  // memory, which is what PlayerRecord gives.
  PlayerModel Saved() const {
    PlayerModel saved;
    saved.Load();
    return saved;
  }
  // ASSERT_TRUE only leaves Buy itself; after a timeout the calling test goes on unless it checks
  // for a fatal failure.
  void Buy(Screen& waiter, const char* id = PACK) {
    dispatcher->PurchaseInApp(id);
    ASSERT_TRUE(StepUntil([&] { return waiter.Outcome(); }));
  }
  // Until every icon of the grant has landed and gone.
  void Settle() { StepSeconds(3); }
  std::filesystem::path PendingFile() const {
    return (_dataFolder.empty() ? ownFolder.Path() : _dataFolder) / platform::sdk::DeviceStore::PENDING_FILE;
  }

  using PurchasesOver::server;
  using PurchasesOver::Step;
  using PurchasesOver::StepSeconds;
  using PurchasesOver::StepUntil;

  // Shared, so a caller can keep it beyond this run and hand it to the next.
  std::shared_ptr<platform::MemoryPreferences> prefs;
  UIElementMover* mover = nullptr;
  PurchasesSystem* dispatcher = nullptr;
};

}  // namespace game::testing
