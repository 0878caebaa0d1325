/*
 * Switches scene objects, on-screen guidance and the level's movement as a tutorial runs, one step
 * at a time. A step acts in Enter, is then polled through IsCompleted and cleans up in Exit, so
 * whatever Enter takes must be given back by Exit or by a later step. Object steps reach their
 * targets by name through one shared function. The dialog and pointer steps finish from a callback
 * that sets their completion flag, and treat a missing overlay or target as finished, so the
 * tutorial cannot stall on it. Steps that freeze play share one record type, which remembers
 * exactly what it stopped.
 */
#include "game/meta/tutorial/TutorialSteps.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/meta/tutorial/TutorialConditions.h"
#include "game/meta/tutorial/TutorialOverlays.h"
#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/ClipPlayer.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {

void ActivableTutorialObject::Describe(platform::serial::Fields<ActivableTutorialObject>& f) {
  f("_playAnimation", &ActivableTutorialObject::_playAnimation);
}
void ActivableTutorialObject::Activate() {
  Owner().SetActive(true);
  // The object is switched on first, so the clip player belongs to an active object by the time it
  // is told to play. An object without a clip player is simply shown.
  if (_playAnimation)
    if (platform::ClipPlayer* player = Owner().GetComponent<platform::ClipPlayer>()) player->Play();
}
void ActivableTutorialObject::Deactivate() { Owner().SetActive(false); }
const std::string& ActivableTutorialObject::GetName() const { return Owner().Name(); }

// Names must match exactly. Several objects with the same name are all switched, and a name that
// matches nothing is passed over without a message.
void SetTutorialObjectsActive(const std::vector<std::string>& names, bool active) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || names.empty()) return;
  // Inactive objects have to be in the search, because those are the ones an activating step needs
  // to find.
  for (ActivableTutorialObject* o : engine->FindObjectsOfType<ActivableTutorialObject>(true)) {
    if (std::find(names.begin(), names.end(), o->GetName()) == names.end()) continue;
    if (active) o->Activate();
    else o->Deactivate();
  }
}

void ActivableObjectTutorialStep::Describe(platform::serial::Fields<ActivableObjectTutorialStep>& f) {
  f("objectNames", &ActivableObjectTutorialStep::objectNames);
  f("stayActivedOnExit", &ActivableObjectTutorialStep::stayActivedOnExit);
  f("exitConditions", &ActivableObjectTutorialStep::exitConditions);
}
void ActivableObjectTutorialStep::Enter() { SetTutorialObjectsActive(objectNames, true); }
// Null entries are skipped and the rest must all hold. With an empty list the step is done at the
// first poll, so its objects show for about one frame unless stayActivedOnExit keeps them on.
bool ActivableObjectTutorialStep::IsCompleted() {
  for (const auto& c : exitConditions)
    if (c && !c->IsMet()) return false;
  return true;
}
void ActivableObjectTutorialStep::Exit() {
  if (!stayActivedOnExit) SetTutorialObjectsActive(objectNames, false);
}

void DeactivateObjectsStep::Describe(platform::serial::Fields<DeactivateObjectsStep>& f) {
  f("objectNames", &DeactivateObjectsStep::objectNames);
}
// The objects go off on leaving the step, not on entering it. As the step always reports
// completion, that is one tick after it was entered.
void DeactivateObjectsStep::Exit() { SetTutorialObjectsActive(objectNames, false); }

void WaitSecondsTutorialStep::Describe(platform::serial::Fields<WaitSecondsTutorialStep>& f) {
  f("seconds", &WaitSecondsTutorialStep::seconds);
}
// Stopping the earlier wait keeps an old timer from finishing a re-entered step too soon. The flag
// is cleared before the new routine starts, so the clearing cannot wipe out a completion that
// routine reports.
void WaitSecondsTutorialStep::Enter() {
  StopRoutine(_wait);
  _completed = false;
  _wait = StartRoutine(Wait());
}
platform::Routine WaitSecondsTutorialStep::Wait() {
  co_await platform::WaitSeconds(seconds);
  _completed = true;
}
void WaitSecondsTutorialStep::Exit() { StopRoutine(_wait); }

// The first panel found is used, even an inactive one. Without any panel the reference stays null
// and the step reports completion at its first poll.
void WaitWinMenuAnimateThemeStep::Enter() {
  platform::Engine* engine = platform::Engine::Current();
  const auto menus = engine ? engine->FindObjectsOfType<WinMenu>(true) : std::vector<WinMenu*>{};
  _winMenu = menus.empty() ? nullptr : menus.front();
  if (WinMenu* menu = _winMenu.Get())
    if (platform::ui::Button* button = menu->GoToMenuButton()) button->SetInteractable(false);
}
bool WaitWinMenuAnimateThemeStep::IsCompleted() {
  WinMenu* menu = _winMenu.Get();
  // A hidden panel has no animation left to wait for, so it counts as finished just like a missing
  // one.
  if (!menu || !menu->IsShown()) return true;
  return menu->ShowEnded() && !menu->CoinsAnimator().IsPlaying();
}
void WaitWinMenuAnimateThemeStep::Exit() {
  if (WinMenu* menu = _winMenu.Get())
    if (platform::ui::Button* button = menu->GoToMenuButton()) button->SetInteractable(true);
  _winMenu = nullptr;
}

// Records only what was still moving. If SetTrainStopped already holds the player, a dialog's hold
// finds it stopped and notes nothing, so closing the dialog leaves the player standing until the
// first hold is released.
void LevelHold::Take() {
  // Drops any earlier hold first, so the flags and rivals always belong to the level stored below
  // and never mix two levels.
  Release();
  ILevelRun* run = ILevelRun::Current();
  // With no level in play the hold stays empty, and a later Release changes nothing.
  if (!run || !run->IsPlaying()) return;
  _level = &run->RoutineHost();
  IPlayerController* player = run->Player();
  if (player && !player->Stopped()) {
    player->SetStopped(true);
    _player = true;
  }
  if (TimeCounter* countdown = TimeCounter::Instance(); countdown && !countdown->IsPaused()) {
    countdown->Pause();
    _countdown = true;
  }
  for (SnakeController* snake : run->RoutineHost().Owner().GetEngine().FindObjectsOfType<SnakeController>()) {
    // The player is kept out of the rivals because Release restarts rivals without checking the
    // level, while the player depends on that check.
    if (snake == player || snake->IsPlayer() || snake->Stopped()) continue;
    snake->SetStopped(true);
    _rivals.emplace_back(snake);
  }
}

void LevelHold::Release() {
  ILevelRun* run = ILevelRun::Current();
  // The routine host identifies the level: if another one has started since Take, its player and
  // countdown are left alone.
  if (run && run->IsPlaying() && _level.Get() == &run->RoutineHost()) {
    if (IPlayerController* player = run->Player(); player && _player) player->SetStopped(false);
    if (TimeCounter* countdown = TimeCounter::Instance(); countdown && _countdown) countdown->Resume();
  }
  // Rivals destroyed since Take resolve to null and are skipped.
  for (const auto& rival : _rivals)
    if (SnakeController* snake = rival.Get()) snake->SetStopped(false);
  _rivals.clear();
  _level = nullptr;
  // Clearing the record makes a second Release harmless.
  _player = _countdown = false;
}

void DialogTutorialStep::Describe(platform::serial::Fields<DialogTutorialStep>& f) {
  f("localizationKey", &DialogTutorialStep::localizationKey);
  f("trainCanBeMoved", &DialogTutorialStep::trainCanBeMoved);
}
void DialogTutorialStep::Enter() {
  // The hold comes before the dialog lookup. If the lookup fails, the step still completes and its
  // Exit releases the hold.
  if (!trainCanBeMoved) _hold.Take();
  TutorialDialogSystem* registry = TutorialDialogSystem::Instance();
  TutorialDialog* dialog = registry ? registry->GetDialog(std::string(DIALOG)) : nullptr;
  _dialog = dialog;
  if (!dialog) {
    // Nothing to show: the step would wait forever, so it lets the tutorial go on.
    platform::Log::Error("DialogTutorialStep: no dialog \"TutorialDialog\" is registered");
    _completed = true;
    return;
  }
  // The callback holds a Ref instead of a raw pointer, since the dialog may call it after this
  // step is destroyed.
  platform::Ref<DialogTutorialStep> self = this;
  dialog->Show([self] {
    if (DialogTutorialStep* step = self.Get()) step->_completed = true;
  }, localizationKey);
}
void DialogTutorialStep::Exit() {
  if (TutorialDialog* dialog = _dialog.Get()) dialog->Hide();
  _dialog = nullptr;
  _hold.Release();
}

void UIPointerStep::Describe(platform::serial::Fields<UIPointerStep>& f) {
  f("target", &UIPointerStep::target);
  f("trainCanBeMoved", &UIPointerStep::trainCanBeMoved);
}
void UIPointerStep::Enter() {
  if (!trainCanBeMoved) _hold.Take();
  platform::SceneObject* object = FindActiveObjectNamed(target);
  // The target needs a RectTransform. An active object with another kind of transform is handled
  // like a missing one: logged, and the step completes.
  auto* rect = object ? dynamic_cast<platform::ui::RectTransform*>(&object->GetTransform()) : nullptr;
  TutorialPointer* pointer = TutorialPointer::Instance();
  if (!rect || !pointer) {
    platform::Log::Error("UIPointerStep: no pointer, or no active screen element named '" + target + "'");
    _completed = true;
    return;
  }
  platform::Ref<UIPointerStep> self = this;
  pointer->Show(*rect, [self] {
    if (UIPointerStep* step = self.Get()) step->_completed = true;
  });
}
void UIPointerStep::Exit() { _hold.Release(); }

void ShowHighlightTutorialStep::Describe(platform::serial::Fields<ShowHighlightTutorialStep>& f) {
  f("target", &ShowHighlightTutorialStep::target);
}
// A missing target is only logged. The step completes either way, and it has no Exit that would
// hide the highlight, so the highlight can stay up through the steps that follow.
void ShowHighlightTutorialStep::Enter() {
  platform::SceneObject* object = FindActiveObjectNamed(target);
  TutorialHighlight* highlight = TutorialHighlight::Instance();
  if (!object || !highlight) {
    platform::Log::Error("ShowHighlightTutorialStep: no highlight, or no active object named '" + target + "'");
    return;
  }
  highlight->Show(object->GetTransform());
}

void ShowHighlightWorldPointStep::Describe(platform::serial::Fields<ShowHighlightWorldPointStep>& f) {
  f("target", &ShowHighlightWorldPointStep::target);
}
void ShowHighlightWorldPointStep::Enter() {
  if (TutorialHighlight* highlight = TutorialHighlight::Instance()) highlight->ShowWorldPoint(target);
}

void HideHighlightTutorialStep::Exit() {
  if (TutorialHighlight* highlight = TutorialHighlight::Instance()) highlight->Hide();
}

void SetTrainStopped::Describe(platform::serial::Fields<SetTrainStopped>& f) { f("StopTrain", &SetTrainStopped::StopTrain); }
namespace {
// One hold for every SetTrainStopped: the step that stops and the one that releases differ.
LevelHold& TrainStoppedHold() {
  // Created on first use and kept until the program ends, so the hold outlives the step that took
  // it and can be released from a different one.
  static LevelHold hold;
  return hold;
}
}  // namespace

void SetTrainStopped::Enter() {
  if (StopTrain) TrainStoppedHold().Take();
  else TrainStoppedHold().Release();
}

// The strings are the names under which content refers to these types, so changing one breaks
// content that uses it.
void RegisterTutorialSteps() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<ActivableTutorialObject>("ActivableTutorialObject");
  ComponentRegistry::Register<ActivableObjectTutorialStep>("ActivableObjectTutorialStep");
  ComponentRegistry::Register<DeactivateObjectsStep>("DeactivateObjectsStep");
  ComponentRegistry::Register<WaitSecondsTutorialStep>("WaitSecondsTutorialStep");
  ComponentRegistry::Register<WaitWinMenuAnimateThemeStep>("WaitWinMenuAnimateThemeStep");
  ComponentRegistry::Register<SetTrainStopped>("SetTrainStopped");
  ComponentRegistry::Register<DialogTutorialStep>("DialogTutorialStep");
  ComponentRegistry::Register<UIPointerStep>("UIPointerStep");
  ComponentRegistry::Register<ShowHighlightTutorialStep>("ShowHighlightTutorialStep");
  ComponentRegistry::Register<ShowHighlightWorldPointStep>("ShowHighlightWorldPointStep");
  ComponentRegistry::Register<HideHighlightTutorialStep>("HideHighlightTutorialStep");
  RegisterTutorialOverlays();
}

}  // namespace game
