/*
 * Brings up the UI system and passes frame time on to it while the gameplay is playing. The
 * start-up task calls Initialize and then Resume; from then on OnFrame feeds Tick, which does
 * nothing before Resume or after Pause.
 */
#include "framework/meta/templates/ExampleGameplay.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace framework {

void ExampleGameplaySystem::Describe(platform::serial::Fields<ExampleGameplaySystem>& f) {
  f("uiSystem", &ExampleGameplaySystem::uiSystem);
}

void ExampleGameplaySystem::Inject(platform::di::Container& container) {
  // A reference that is already set wins; the container is asked only when it is empty.
  if (!uiSystem.Get())
    if (auto system = container.TryResolve<Game::UI::UISystem>()) uiSystem = system.get();
  gameDynamicModel = container.TryResolve<IGameDynamicModel>();
}

void ExampleGameplaySystem::Initialize() {
  if (Game::UI::UISystem* system = uiSystem.Get()) system->Initialize();
  _isInitialized = true;
  // NO_MESSAGE serves twice: as the default handed to the model and as the text when there is no
  // model.
  platform::Log::Info("MESSAGE: " + (gameDynamicModel ? gameDynamicModel->GetVariableString(WELCOME_VARIABLE, NO_MESSAGE)
                                                       : std::string(NO_MESSAGE)));
}

void ExampleGameplaySystem::Tick(float deltaTime) {
  if (!_isPlaying) return;
  if (Game::UI::UISystem* system = uiSystem.Get()) system->Tick(deltaTime);
}

void ExampleGameplaySystem::OnFrame() { Tick(static_cast<float>(platform::Time::DeltaTime())); }

void TaskStartExmapleGameplay::Describe(platform::serial::Fields<TaskStartExmapleGameplay>& f) {
  f.Base<Task>();
  f("gameplay", &TaskStartExmapleGameplay::gameplay);
}

void TaskStartExmapleGameplay::Inject(platform::di::Container& container) {
  Task::Inject(container);
  if (!gameplay.Get())
    if (auto system = container.TryResolve<ExampleGameplaySystem>()) gameplay = system.get();
}

void TaskStartExmapleGameplay::DoStart() {
  if (ExampleGameplaySystem* system = gameplay.Get()) {
    system->Initialize();
    system->Resume();
  } else {
    platform::Log::Error("TaskStartExmapleGameplay: no example gameplay system");
  }
  // Reached on both branches, so a missing system is logged but does not leave the task
  // unfinished.
  Complete();
}

}  // namespace framework
