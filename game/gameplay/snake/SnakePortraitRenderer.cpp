/*
 * Switches the portrait's camera and its snake on and off as a pair, through one claimed instance
 * that starts switched off. Any of the linked objects may be missing and is then skipped. The exit
 * callback at the end is separate: it passes an animator's state exit on to components beside that
 * animator.
 */
#include "game/gameplay/snake/SnakePortraitRenderer.h"

#include "game/gameplay/snake/SnakeStateMachineBehaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"

namespace game {

void SnakePortraitRenderer::Describe(platform::serial::Fields<SnakePortraitRenderer>& f) {
  f("_camera", &SnakePortraitRenderer::_camera);
  f("_snake", &SnakePortraitRenderer::_snake);
  f("_headAnimator", &SnakePortraitRenderer::_headAnimator);
}

SnakePortraitRenderer* SnakePortraitRenderer::Instance() { return platform::Instance<SnakePortraitRenderer>::Get(); }

void SnakePortraitRenderer::OnCreated() {
  // An instance that fails to claim the place leaves its camera and snake as they are.
  if (!platform::Instance<SnakePortraitRenderer>::Claim(*this)) return;
  Disable();
}

void SnakePortraitRenderer::OnDestroyed() { platform::Instance<SnakePortraitRenderer>::Release(*this); }

void SnakePortraitRenderer::Enable() {
  if (platform::Camera* camera = _camera.Get()) camera->SetEnabled(true);
  if (platform::SceneObject* snake = _snake.Get()) snake->SetActive(true);
}

void SnakePortraitRenderer::Disable() {
  if (platform::Camera* camera = _camera.Get()) camera->SetEnabled(false);
  if (platform::SceneObject* snake = _snake.Get()) snake->SetActive(false);
}

// Judged by the camera alone, so without a camera the portrait counts as not shown even if its
// snake is active.
bool SnakePortraitRenderer::IsShown() const {
  const platform::Camera* camera = _camera.Get();
  return camera && camera->Enabled();
}

void SnakePortraitRenderer::ToogleEatingAnimation(bool value) {
  // Also done for false: ending the eating leaves the portrait on, and Disable is what hides it.
  Enable();
  if (platform::Animator* head = _headAnimator.Get()) head->SetBool(EATING_PARAMETER, value);
}

void SnakeStateMachineBehaviour::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
  // Handlers are found by interface among the components of the animator's object, and each one
  // found is called, in list order.
  for (auto& component : animator.Owner().Components())
    if (auto* handler = dynamic_cast<IAnimationStateExitHandler*>(component.get())) handler->OnAnimationStateExit(state);
}

}  // namespace game
