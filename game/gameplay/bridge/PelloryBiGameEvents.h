#pragma once
// The game's context for the framework's event telemetry: the provider the queue and the
// event builders ask for every new event, and the start-up task that hands it to the
// queue.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/tasks/Task.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"

namespace game {

class PelloryBiGameEventProvider : public framework::IBiGameEventModelProvider {
 public:
  static constexpr const char* CORE_SUB_GOAL = "CORE_SUB_GOAL";
  // The goal while no source is set (a player who has not left the first levels).
  static constexpr const char* START_GOAL = "_START";

  // Where the current goal comes from: the level run's GameplaySystem::GetCurrentGoal,
  // set by the game's shell, which sits above this bridge. Null clears it.
  using GoalSource = std::function<std::string()>;
  static void SetCurrentGoalSource(GoalSource source);

  std::string GetCurrentGoal() override;
  std::vector<std::string> GetCurrentSubGoals() override { return {CORE_SUB_GOAL}; }
  bool GetNoAds() override { return false; }
  int32_t GetAdsViewed() override { return 0; }
  // The profile's player_tag_1 when logged in; else none.
  std::vector<std::string> GetPlayerTags() override;
  int32_t GetVariant() override { return 0; }
  // Every resource of the profile with its amount when logged in; else none.
  std::map<std::string, double> GetCurrentResources() override;
  framework::BiGameEventModel CreateEventModelBase() override;
  bool ShouldStoreUniqueEvent(const std::string&) override { return false; }
};

// Gives the event queue the game's provider and completes at once. Without a queue bound
// it completes too, with an error line, so the start-up never waits on telemetry.
class PelloryTaskSetBiGameEventDataProvider : public framework::Task {
 public:
  static void Describe(platform::serial::Fields<PelloryTaskSetBiGameEventDataProvider>& f) {
    f.Base<framework::Task>();
  }

  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<framework::IBiGameEventSystem> _biGameEventSystem;
  platform::di::Container* _container = nullptr;  // the project container, which outlives the task
};

}  // namespace game
