#include "game/meta/tutorial/TutorialSteps.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/WinMenu.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void ActivableTutorialObject::Describe(platform::serial::Fields<ActivableTutorialObject>& f) {
  f("_playAnimation", &ActivableTutorialObject::_playAnimation);
}
void ActivableTutorialObject::Activate() { Owner().SetActive(true); }
void ActivableTutorialObject::Deactivate() { Owner().SetActive(false); }
const std::string& ActivableTutorialObject::GetName() const { return Owner().Name(); }

void SetTutorialObjectsActive(const std::vector<std::string>& names, bool active) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || names.empty()) return;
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
void DeactivateObjectsStep::Exit() { SetTutorialObjectsActive(objectNames, false); }

void WaitSecondsTutorialStep::Describe(platform::serial::Fields<WaitSecondsTutorialStep>& f) {
  f("seconds", &WaitSecondsTutorialStep::seconds);
}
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

void WaitWinMenuAnimateThemeStep::Enter() {
  platform::Engine* engine = platform::Engine::Current();
  const auto menus = engine ? engine->FindObjectsOfType<WinMenu>(true) : std::vector<WinMenu*>{};
  _winMenu = menus.empty() ? nullptr : menus.front();
  if (WinMenu* menu = _winMenu.Get())
    if (platform::ui::Button* button = menu->GoToMenuButton()) button->SetInteractable(false);
}
bool WaitWinMenuAnimateThemeStep::IsCompleted() {
  WinMenu* menu = _winMenu.Get();
  if (!menu || !menu->IsShown()) return true;
  return menu->ShowEnded() && !menu->CoinsAnimator().IsPlaying();
}
void WaitWinMenuAnimateThemeStep::Exit() {
  if (WinMenu* menu = _winMenu.Get())
    if (platform::ui::Button* button = menu->GoToMenuButton()) button->SetInteractable(true);
  _winMenu = nullptr;
}

void SetTrainStopped::Describe(platform::serial::Fields<SetTrainStopped>& f) { f("StopTrain", &SetTrainStopped::StopTrain); }
void SetTrainStopped::Enter() {
  ILevelRun* run = ILevelRun::Current();
  if (IPlayerController* player = run ? run->Player() : nullptr) player->SetStopped(StopTrain);
}

void RegisterTutorialSteps() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<ActivableTutorialObject>("ActivableTutorialObject");
  ComponentRegistry::Register<ActivableObjectTutorialStep>("ActivableObjectTutorialStep");
  ComponentRegistry::Register<DeactivateObjectsStep>("DeactivateObjectsStep");
  ComponentRegistry::Register<WaitSecondsTutorialStep>("WaitSecondsTutorialStep");
  ComponentRegistry::Register<WaitWinMenuAnimateThemeStep>("WaitWinMenuAnimateThemeStep");
  ComponentRegistry::Register<SetTrainStopped>("SetTrainStopped");
}

}  // namespace game
