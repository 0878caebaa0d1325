#include "game/meta/tutorial/TutorialSystem.h"

#include "platform/engine/Instance.h"

namespace game {

TutorialSystem* TutorialSystem::Instance() { return platform::Instance<TutorialSystem>::Get(); }

void TutorialSystem::OnCreated() { platform::Instance<TutorialSystem>::Claim(*this, true); }

void TutorialSystem::OnDestroyed() { platform::Instance<TutorialSystem>::Release(*this); }

void TutorialSystem::Tick(float deltaTime) {
  if (!_initialized) return;
  _ticked += deltaTime;
}

}  // namespace game
