#pragma once
// Forwards the end of each state of the animator on its object, as "OnAnimationStateExit",
// to the handlers on that object. GameplayMenu marks the level's menus; it has no behaviour.
#include <string>

#include "platform/engine/Component.h"
#include "platform/media/Animator.h"

namespace game {

class IAnimationStateExitHandler {
 public:
  virtual ~IAnimationStateExitHandler() = default;
  virtual void OnAnimationStateExit(const platform::AnimatorStateInfo& state) = 0;
};

class SnakeStateMachineBehaviour : public platform::Component, public platform::IAnimatorStateListener {
 public:
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

class GameplayMenu : public platform::Component {};

}  // namespace game
