/*
 * Fills in the context of telemetry events from two sources: a goal callback kept in one static
 * slot shared by all providers, and the profile of the logged-in player. CreateEventModelBase
 * collects both into a fresh model. The start-up task creates the provider, injects it, hands it
 * to the event system and then completes.
 */
#include "game/gameplay/bridge/PelloryBiGameEvents.h"

#include "framework/kernel/data/UserModel.h"
#include "game/gameplay/bridge/CoreService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace game {
namespace {

PelloryBiGameEventProvider::GoalSource& CurrentGoalSource() {
  // A function-local static is built on first use, so the slot exists however early a source is
  // set.
  static PelloryBiGameEventProvider::GoalSource source;
  return source;
}

// The profile while the player is logged in, else null.
std::shared_ptr<framework::UserModel> LoggedInProfile() {
  CoreService& core = CoreService::Instance();
  return core.LoggedIn() ? core.Resolve<framework::UserModel>() : nullptr;
}

}  // namespace

void PelloryBiGameEventProvider::SetCurrentGoalSource(GoalSource source) { CurrentGoalSource() = std::move(source); }

std::string PelloryBiGameEventProvider::GetCurrentGoal() {
  const GoalSource& source = CurrentGoalSource();
  // An unset source is an empty std::function, and calling one would throw, hence the test.
  return source ? source() : START_GOAL;
}

std::vector<std::string> PelloryBiGameEventProvider::GetPlayerTags() {
  std::shared_ptr<framework::UserModel> user = LoggedInProfile();
  if (!user) return {};
  return {user->player_tag_1()};
}

std::map<std::string, double> PelloryBiGameEventProvider::GetCurrentResources() {
  std::map<std::string, double> resources;
  // Logged out, the map stays empty; emplace would keep the first amount if a key came twice.
  if (std::shared_ptr<framework::UserModel> user = LoggedInProfile())
    for (const auto& [key, amount] : user->resources) resources.emplace(key, amount.Value());
  return resources;
}

framework::BiGameEventModel PelloryBiGameEventProvider::CreateEventModelBase() {
  framework::BiGameEventModel event;
  event.ads_viewed = 0;
  event.noads = false;
  event.player_tags = GetPlayerTags();
  event.current_resources = GetCurrentResources();
  event.current_subgoals = GetCurrentSubGoals();
  event.current_goal = GetCurrentGoal();
  return event;
}

void PelloryTaskSetBiGameEventDataProvider::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _biGameEventSystem = container.TryResolve<framework::IBiGameEventSystem>();
  _container = &container;
}

void PelloryTaskSetBiGameEventDataProvider::DoStart() {
  auto provider = std::make_shared<PelloryBiGameEventProvider>();
  // Injection comes before the hand-over, so the event system receives a provider that is already
  // injected.
  if (_container) _container->TryInject(*provider);
  if (_biGameEventSystem) _biGameEventSystem->SetDataProvider(provider);
  else platform::Log::Error("#Tasks# " + ToString() + " has no event queue to give the game's context to");
  Complete();
}

}  // namespace game
