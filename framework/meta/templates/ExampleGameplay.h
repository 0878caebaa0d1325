#pragma once
// The template game's example gameplay: started by its start-up task, it brings up the
// screen system and, while playing, ticks it every frame.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "framework/kernel/ui/UISystem.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

class IGameDynamicModel;

class ExampleGameplaySystem : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* WELCOME_VARIABLE = "welcome_msg";
  static constexpr const char* NO_MESSAGE = "No message delivered from server";

  platform::Ref<Game::UI::UISystem> uiSystem;  // injected when not authored
  std::shared_ptr<IGameDynamicModel> gameDynamicModel;
  static void Describe(platform::serial::Fields<ExampleGameplaySystem>& f);
  void Inject(platform::di::Container& container) override;

  void Initialize();
  void Pause() { _isPlaying = false; }
  void Resume() { _isPlaying = true; }
  void Tick(float deltaTime);

  bool IsInitialized() const { return _isInitialized; }
  bool IsPlaying() const { return _isPlaying; }

 protected:
  void OnFrame() override;

 private:
  bool _isInitialized = false;
  bool _isPlaying = false;
};

// Initializes the example gameplay, starts it playing and completes at once.
class TaskStartExmapleGameplay : public Task {
 public:
  platform::Ref<ExampleGameplaySystem> gameplay;  // injected when not authored
  static void Describe(platform::serial::Fields<TaskStartExmapleGameplay>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

}  // namespace framework
