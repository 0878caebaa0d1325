/*
 * Gives the menu its hard or normal look from the difficulty of the player's current level. The
 * service gathers the listeners at start, waits for the end of the frame, then calls the hard or
 * the normal method on each one still alive. The listeners switch objects, replace a material or
 * play an animation; the first two react only to a hard level, so their normal look is whatever
 * the scene already holds.
 */
#include "game/meta/menus/MainMenuLevelDifficulty.h"

#include <span>
#include <string>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/LevelsUtil.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"

namespace game {

void ActivateObjectsMainMenuLevelDifficultyEventsListener::Describe(
    platform::serial::Fields<ActivateObjectsMainMenuLevelDifficultyEventsListener>& f) {
  f("_objectsToDeactivate", &ActivateObjectsMainMenuLevelDifficultyEventsListener::_objectsToDeactivate);
  f("_objectsToActivate", &ActivateObjectsMainMenuLevelDifficultyEventsListener::_objectsToActivate);
}

void ActivateObjectsMainMenuLevelDifficultyEventsListener::OnHardLevelDifficulty() {
  // Switching off comes first, so an object in both lists ends up active.
  for (const auto& o : _objectsToDeactivate)
    if (platform::SceneObject* object = o.Get()) object->SetActive(false);
  for (const auto& o : _objectsToActivate)
    if (platform::SceneObject* object = o.Get()) object->SetActive(true);
}

void MaterialChangeLevelDifficultyEventsListener::Describe(
    platform::serial::Fields<MaterialChangeLevelDifficultyEventsListener>& f) {
  f("_renderer", &MaterialChangeLevelDifficultyEventsListener::_renderer);
  f("_hardLevelMaterials", &MaterialChangeLevelDifficultyEventsListener::_hardLevelMaterials);
}

void MaterialChangeLevelDifficultyEventsListener::OnHardLevelDifficulty() {
  platform::Renderer* renderer = _renderer.Get();
  // With no material listed the renderer keeps the one it has; entries after the first are not
  // read.
  if (renderer && !_hardLevelMaterials.empty()) renderer->material = _hardLevelMaterials.front();
}

void PlayAnimationLevelDifficultyEventsListener::Describe(
    platform::serial::Fields<PlayAnimationLevelDifficultyEventsListener>& f) {
  f("_animator", &PlayAnimationLevelDifficultyEventsListener::_animator);
  f("_animationToPlay", &PlayAnimationLevelDifficultyEventsListener::_animationToPlay);
  f("_normalAnimations", &PlayAnimationLevelDifficultyEventsListener::_normalAnimations);
}

void PlayAnimationLevelDifficultyEventsListener::OnHardLevelDifficulty() {
  if (platform::Animator* animator = _animator.Get()) animator->Play(_animationToPlay);
}

void PlayAnimationLevelDifficultyEventsListener::OnNormalLevelDifficulty() {
  platform::Animator* animator = _animator.Get();
  // An empty list leaves nothing to pick from, so the animator stays in its present state.
  if (!animator || _normalAnimations.empty()) return;
  animator->Play(platform::Random::Effects().Element(std::span<const std::string>(_normalAnimations)));
}

void MainMenuLevelDifficultyService::Describe(platform::serial::Fields<MainMenuLevelDifficultyService>&) {}

void MainMenuLevelDifficultyService::OnStart() { StartRoutine(DetectDifficultyLevel()); }

platform::Routine MainMenuLevelDifficultyService::DetectDifficultyLevel() {
  // The listeners are collected before the wait, so one created during it is not told.
  FindListeners();
  co_await platform::WaitEndOfFrame();
  TriggerEvents();
}

void MainMenuLevelDifficultyService::FindListeners() {
  // Emptied first, so calling this again rebuilds the list instead of telling listeners twice.
  _listeners.clear();
  for (MainMenuLevelDifficultyEventsListenerBase* found :
       Owner().GetEngine().FindObjectsOfType<MainMenuLevelDifficultyEventsListenerBase>(true)) {
    // The object's own first listener speaks for it.
    IMainMenuLevelDifficultyEventsListener* first = found->Owner().GetComponent<IMainMenuLevelDifficultyEventsListener>();
    _listeners.emplace_back(first ? first : found);
  }
}

void MainMenuLevelDifficultyService::TriggerEvents() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  // The level is read at each call, so triggering again after a level change uses the new one.
  const int difficulty = LevelsUtil::GetLevelDifficulty(std::to_string(records->Record().CurrentLevel));
  for (const auto& entry : _listeners) {
    IMainMenuLevelDifficultyEventsListener* listener = entry.Get();
    // A listener destroyed since the search reads as null here and is skipped.
    if (!listener) continue;
    // Zero is normal and any other value is hard, so difficulties 1 and 2 look the same.
    if (difficulty != 0) listener->OnHardLevelDifficulty();
    else listener->OnNormalLevelDifficulty();
  }
}

}  // namespace game
