/*
 * Answers yes-or-no questions about the game for tutorials, reading the player record, the current
 * level run, the scene or the end statistics at the moment of the ask. A missing source gives
 * false, except where absence is itself the answer: no curtain means no loading, and no engine
 * means the object is not there. Only the collectable counter and the object lookups keep anything
 * between asks. Registration at the end binds each class to the name it is known by.
 */
#include "game/meta/tutorial/TutorialConditions.h"

#include <string>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
// Null without a record service. The pointer leads into the service's own record, so it is fetched
// anew for each ask rather than kept.
const PlayerModel* Record() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records ? &records->Record() : nullptr;
}
// Null when no level runs, and possibly also from a run that has no player, so callers check the
// result.
IPlayerController* Player() {
  ILevelRun* run = ILevelRun::Current();
  return run ? run->Player() : nullptr;
}
}  // namespace

platform::SceneObject* FindActiveObjectNamed(std::string_view name) {
  platform::Engine* engine = platform::Engine::Current();
  // Skips inactive branches instead of listing every transform; a name with a slash is a path.
  return engine ? engine->Find(name) : nullptr;
}

platform::SceneObject* ActiveObjectLookup::Find(std::string_view name) {
  platform::SceneObject* found = _found.Get();
  // All three checks are needed: the reference may have gone empty, the object or a parent may
  // have been switched off, or it may have been renamed since it was found.
  if (found && found->ActiveInHierarchy() && found->Name() == name) return found;
  found = FindActiveObjectNamed(name);
  // A miss stores null too, so an absent object is searched for again on the next ask and is
  // noticed once it appears.
  _found = found;
  return found;
}

bool LoadingScreenNotWorking::IsMet() {
  const LoadingScreen* curtain = LoadingScreen::Instance();
  // The curtain lives on the shell's own object, which never goes inactive: it works
  // while it is shown.
  return !curtain || !curtain->IsShown();
}

void TutorialBoosterAmountCondition::Describe(platform::serial::Fields<TutorialBoosterAmountCondition>& f) {
  f("_booster", &TutorialBoosterAmountCondition::_booster);
  f("_requiredCount", &TutorialBoosterAmountCondition::_requiredCount);
}
bool TutorialBoosterAmountCondition::IsMet() {
  const PlayerModel* record = Record();
  // An unset booster is never met, even with a required count of 0.
  if (!record || !_booster) return false;
  const auto it = record->BoostersInventory.find(_booster->Type);
  // A booster without an inventory entry counts as zero owned, so a required count of 0 holds and
  // 1 does not. The lookup uses find because the record is const and must not gain an entry.
  return (it == record->BoostersInventory.end() ? 0 : it->second) >= _requiredCount;
}

// Only the authored settings are listed; the running count, the flag and the connection are
// runtime state.
void TutorialCollectablesCondition::Describe(platform::serial::Fields<TutorialCollectablesCondition>& f) {
  f("_anyCollectable", &TutorialCollectablesCondition::_anyCollectable);
  f("_collectableId", &TutorialCollectablesCondition::_collectableId);
  f("_requiredCount", &TutorialCollectablesCondition::_requiredCount);
}
bool TutorialCollectablesCondition::IsMet() {
  // The first ask subscribes, so items collected before it do not count. The flag keeps later asks
  // from resetting the count or subscribing again.
  if (!_initialized) {
    _initialized = true;
    _currentCount = 0;
    // The connection ends with this component, so the list never calls a dead one.
    _collected = TrainLevelSystem::OnCollectableCollected.Add([this](ICollectable& item) {
      // With _anyCollectable set, the id is not looked at.
      if (_anyCollectable || item.CollectableId() == _collectableId) ++_currentCount;
    });
    // Nothing can have been counted yet, so only a requirement of 0 or less holds here. With 3
    // required, the asks stay false until the third matching item has been collected.
    return _requiredCount <= 0;
  }
  return _currentCount >= _requiredCount;
}

void TutorialCompletedCondition::Describe(platform::serial::Fields<TutorialCompletedCondition>& f) {
  f("_tutorials", &TutorialCompletedCondition::_tutorials);
}
bool TutorialCompletedCondition::IsMet() {
  // An unset reference counts as not completed and keeps the whole condition false.
  for (const auto& t : _tutorials)
    if (!t || !t->IsCompleted()) return false;
  return true;
}

void TutorialLevelCondition::Describe(platform::serial::Fields<TutorialLevelCondition>& f) {
  f("_requiredLevel", &TutorialLevelCondition::_requiredLevel);
}
bool TutorialLevelCondition::IsMet() {
  ILevelRun* run = ILevelRun::Current();
  const LevelModel* level = run ? run->GetLevelModel() : nullptr;
  // The comparison is of text: a required level of 7 matches the name "7", but not "07" or "Level
  // 7".
  return level && level->Name == std::to_string(_requiredLevel);
}

bool TutorialLevelExitCondition::IsMet() {
  // Needs no running level, since the reason is read from the statistics. A reason of 0 does not
  // hold.
  const int reason = LevelStatistics::Instance().endReason;
  return reason == 1 || reason == 2;
}

void TutorialMovedDistanceCondition::Describe(platform::serial::Fields<TutorialMovedDistanceCondition>& f) {
  f("_distance", &TutorialMovedDistanceCondition::_distance);
}
bool TutorialMovedDistanceCondition::IsMet() {
  const IPlayerController* player = Player();
  // Inclusive: a player who has travelled exactly the required distance meets it.
  return player && player->DistanceTraveled() >= _distance;
}

void TutorialObjectInSceneCondition::Describe(platform::serial::Fields<TutorialObjectInSceneCondition>& f) {
  f("objectName", &TutorialObjectInSceneCondition::objectName);
}
bool TutorialObjectInSceneCondition::IsMet() { return _lookup.Find(objectName) != nullptr; }

void TutorialObjectNotInSceneCondition::Describe(platform::serial::Fields<TutorialObjectNotInSceneCondition>& f) {
  f("objectName", &TutorialObjectNotInSceneCondition::objectName);
}
// Not the same as being destroyed: an object that is inactive, or under an inactive parent, also
// counts as not in the scene.
bool TutorialObjectNotInSceneCondition::IsMet() { return _lookup.Find(objectName) == nullptr; }

void TutorialPendingStartsCondition::Describe(platform::serial::Fields<TutorialPendingStartsCondition>& f) {
  f("amount", &TutorialPendingStartsCondition::amount);
}
bool TutorialPendingStartsCondition::IsMet() {
  const PlayerModel* record = Record();
  return record && record->PendingStars >= amount;
}

void TutorialPlayerModelLevelCondition::Describe(platform::serial::Fields<TutorialPlayerModelLevelCondition>& f) {
  f("_requiredLevel", &TutorialPlayerModelLevelCondition::_requiredLevel);
}
bool TutorialPlayerModelLevelCondition::IsMet() {
  const PlayerModel* record = Record();
  // An exact match, not a minimum: with level 2 required, a record at level 3 no longer meets it.
  // It asks the record, while TutorialLevelCondition asks the level being run.
  return record && record->CurrentLevel == _requiredLevel;
}

void TutorialPointAtDistanceCondition::Describe(platform::serial::Fields<TutorialPointAtDistanceCondition>& f) {
  f("position", &TutorialPointAtDistanceCondition::position);
  f("distance", &TutorialPointAtDistanceCondition::distance);
}
bool TutorialPointAtDistanceCondition::IsMet() {
  const IPlayerController* player = Player();
  const platform::Transform* t = player ? player->Transform() : nullptr;
  // Because the comparison is strict, a distance of 0 never holds, even with the player standing
  // on the point.
  return t && glm::distance(t->Position(), position) < distance;
}

bool TutorialTrainNotStoppedCondition::IsMet() {
  const IPlayerController* player = Player();
  // Not the plain opposite of stopped: without a player it is false as well.
  return player && !player->Stopped();
}

bool TutorialWinMenuEnabled::IsMet() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  // One shown menu is enough; hidden ones are passed over.
  for (const WinMenu* menu : engine->FindObjectsOfType<WinMenu>())
    if (menu->IsShown()) return true;
  return false;
}

// The names are separate literals, so renaming a class does not change the name it is registered
// under. A new condition needs its own line here.
void RegisterTutorialConditions() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<LoadingScreenNotWorking>("LoadingScreenNotWorking");
  ComponentRegistry::Register<TutorialBoosterAmountCondition>("TutorialBoosterAmountCondition");
  ComponentRegistry::Register<TutorialCompletedCondition>("TutorialCompletedCondition");
  ComponentRegistry::Register<TutorialCollectablesCondition>("TutorialCollectablesCondition");
  ComponentRegistry::Register<TutorialLevelCondition>("TutorialLevelCondition");
  ComponentRegistry::Register<TutorialLevelExitCondition>("TutorialLevelExitCondition");
  ComponentRegistry::Register<TutorialMovedDistanceCondition>("TutorialMovedDistanceCondition");
  ComponentRegistry::Register<TutorialObjectInSceneCondition>("TutorialObjectInSceneCondition");
  ComponentRegistry::Register<TutorialObjectNotInSceneCondition>("TutorialObjectNotInSceneCondition");
  ComponentRegistry::Register<TutorialPendingStartsCondition>("TutorialPendingStartsCondition");
  ComponentRegistry::Register<TutorialPlayerModelLevelCondition>("TutorialPlayerModelLevelCondition");
  ComponentRegistry::Register<TutorialPointAtDistanceCondition>("TutorialPointAtDistanceCondition");
  ComponentRegistry::Register<TutorialTrainNotStoppedCondition>("TutorialTrainNotStoppedCondition");
  ComponentRegistry::Register<TutorialWinMenuEnabled>("TutorialWinMenuEnabled");
}

}  // namespace game
