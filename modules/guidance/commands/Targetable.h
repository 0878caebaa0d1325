#pragma once
// Scene objects published under a key for scripts to name, the registry that holds them,
// and the start-up task that registers the active ones of the loaded scenes.
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "framework/kernel/tasks/Task.h"
#include "modules/guidance/commands/TxtCommandPorts.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Serial.h"

namespace modules::guidance {

class TargetableService : public ITargetableService {
 public:
  using Interfaces = std::tuple<ITargetableService>;

  void Initialize() override {}
  void Dispose() override { _targets.clear(); }
  void Register(const std::string& keyId, ITargetable* targetable) override;
  void Unregister(const std::string& keyId) override { _targets.erase(keyId); }
  ITargetable* GetTarget(const std::string& keyId) const override;
  bool HasTarget(const std::string& keyId) const override { return _targets.contains(keyId); }

 private:
  std::unordered_map<std::string, ITargetable*> _targets;
};

// Registers under its key on its first injection (when auto-registration is on); the keys
// it holds leave the registry when it is destroyed.
class Targetable : public platform::Component, public ITargetable, public platform::di::IInjectable {
 public:
  std::string _keyId;
  bool _autoRegister = true;

  static void Describe(platform::serial::Fields<Targetable>& f);

  void Inject(platform::di::Container& container) override;
  void InjectDependencies(std::shared_ptr<ITargetableService> targetableService);
  void UnRegister();

  const std::string& SceneName() const override;
  const std::string& KeyId() const override { return _keyId; }
  platform::Transform* Transform() const override;
  void SetKey(const std::string& keyId) override;

 protected:
  // A registry entry must not outlive the object: the keys it still holds go with it.
  void OnDestroyed() override;

 private:
  void Register();

  std::shared_ptr<ITargetableService> _targetableService;
  std::vector<std::string> _registeredKeys;
  bool _injected = false;
};

class TaskInjectTargetables : public framework::Task {
 public:
  static void Describe(platform::serial::Fields<TaskInjectTargetables>& f) { f.Base<framework::Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  platform::di::Container* _container = nullptr;
};

}  // namespace modules::guidance
