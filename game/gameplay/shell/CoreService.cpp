/*
 * Gives callers a CoreService by reference, with no null to check: the claimed instance if there
 * is one, else one found in the engine, else a component on a newly created object.
 */
#include "game/gameplay/shell/CoreService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"

namespace game {

CoreService& CoreService::Instance() {
  if (CoreService* known = platform::Instance<CoreService>::Get()) return *known;
  platform::Engine& engine = platform::Engine::Get();
  if (CoreService* found = engine.FindObjectOfType<CoreService>()) return *found;
  return engine.CreateObject("CoreService").AddComponent<CoreService>();
}

void CoreService::OnCreated() { platform::Instance<CoreService>::Claim(*this); }

void CoreService::OnDestroyed() { platform::Instance<CoreService>::Release(*this); }

}  // namespace game
