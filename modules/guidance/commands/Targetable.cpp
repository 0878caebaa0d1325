/*
 * Publishes scene objects under string keys and takes their keys out again when they are
 * destroyed. The start-up task injects the container into active objects, the first injection
 * registers the object, and OnDestroyed removes the keys it still owns. The registry holds plain
 * pointers, so this removal is what keeps it from pointing at dead objects.
 */
#include "modules/guidance/commands/Targetable.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace modules::guidance {

void TargetableService::Register(const std::string& keyId, ITargetable* targetable) {
  // emplace never replaces an entry, so the first holder keeps the key; the same object
  // registering again passes silently.
  auto [it, added] = _targets.emplace(keyId, targetable);
  if (added || it->second == targetable) return;
  platform::Log::Error("Targetable " + targetable->SceneName() + " is trying to register the id " + keyId +
                       ", but it's already registered to " + it->second->SceneName());
}

ITargetable* TargetableService::GetTarget(const std::string& keyId) const {
  auto it = _targets.find(keyId);
  return it == _targets.end() ? nullptr : it->second;
}

void Targetable::Describe(platform::serial::Fields<Targetable>& f) {
  f("_keyId", &Targetable::_keyId)("_autoRegister", &Targetable::_autoRegister);
}

void Targetable::Inject(platform::di::Container& container) {
  InjectDependencies(container.TryResolve<ITargetableService>());
}

void Targetable::InjectDependencies(std::shared_ptr<ITargetableService> targetableService) {
  _targetableService = std::move(targetableService);
  // A later injection replaces the service but does not register again.
  if (!_injected && _autoRegister) Register();
  _injected = true;
}

void Targetable::Register() {
  if (_keyId.empty() || !_targetableService) return;
  _targetableService->Register(_keyId, this);
  // The key is noted even when the registry refused it, which is why OnDestroyed checks who holds
  // a key before removing it.
  _registeredKeys.push_back(_keyId);
}

void Targetable::OnDestroyed() {
  if (!_targetableService) return;
  for (const std::string& key : _registeredKeys)
    if (_targetableService->GetTarget(key) == this) _targetableService->Unregister(key);
  _registeredKeys.clear();
}

void Targetable::UnRegister() {
  if (!_keyId.empty() && _targetableService) _targetableService->Unregister(_keyId);
}

const std::string& Targetable::SceneName() const { return Owner().Name(); }

platform::Transform* Targetable::Transform() const { return &Owner().GetTransform(); }

// The earlier key stays registered as well, so the object can then be found under both until it is
// destroyed.
void Targetable::SetKey(const std::string& keyId) {
  _keyId = keyId;
  Register();
}

void TaskInjectTargetables::Inject(platform::di::Container& container) {
  framework::Task::Inject(container);
  _container = &container;
}

void TaskInjectTargetables::DoStart() {
  if (_container)
    for (Targetable* targetable : Owner().GetEngine().FindObjectsOfType<Targetable>())
      if (targetable->IsActiveAndEnabled()) _container->Inject(*targetable);
  Complete();
}

}  // namespace modules::guidance
