#pragma once
// The base of a state machine's actions. A state runs its actions in order when it is
// entered (OnEnter); an action that is done calls Finish, and once every action of the
// state has finished the machine sends the state the event FINISHED. Leaving the state
// calls OnExit on each action, finished or not. Reset puts the settings back to their
// defaults. Actions are injected with the machine (Inject).
//
// Content names an action type under the name given to RegisterFsmAction, with its
// settings beside it: {"$type": "SetTutorialProgress", "progressLevel": 3}.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/di/Injectable.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/serial/Serial.h"

namespace platform {
class SceneObject;
}

namespace platform::fsm {

class StateMachine;

class FsmAction : public di::IInjectable {
 public:
  ~FsmAction() override = default;

  static void Describe(serial::Fields<FsmAction>&) {}

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void Reset() {}
  void Inject(di::Container&) override {}

  // Done for this visit of the state; nothing when the state is not active.
  void Finish();
  // For work that ends later: finishes this visit of the state when called, and does
  // nothing once the state was left (or entered again) or the action is gone.
  std::function<void()> Finisher();
  bool IsFinished() const { return _finished; }
  // Its state is the machine's active state.
  bool IsActive() const { return _active; }

  // The machine and its object; misuse before the action was added to a machine.
  StateMachine& Fsm() const;
  SceneObject& Owner() const;
  bool HasMachine() const { return _fsm != nullptr; }

  // A setting's value: its own, or the machine variable it names (the type's default,
  // with an error line, when the machine has no such variable).
  template <class T>
  T Get(const FsmVar<T>& setting) const;
  template <class T>
  void Set(FsmVar<T>& setting, T value);

 private:
  friend class StateMachine;
  const FsmVariables* Variables() const;
  FsmVariables* Variables();
  void MissingVariable(std::string_view name) const;

  StateMachine* _fsm = nullptr;
  bool _active = false;
  bool _finished = false;
  std::shared_ptr<uint64_t> _visits;  // counts the enterings; made for the first Finisher
};

template <class T>
T FsmAction::Get(const FsmVar<T>& setting) const {
  if (!setting.UsesVariable()) return setting.value;
  if (const FsmVariables* vars = Variables()) {
    const auto& map = vars->Of<T>();
    if (auto it = map.find(setting.variable); it != map.end()) return it->second;
  }
  MissingVariable(setting.variable);
  return T{};
}

template <class T>
void FsmAction::Set(FsmVar<T>& setting, T value) {
  if (!setting.UsesVariable()) {
    setting.value = std::move(value);
    return;
  }
  if (FsmVariables* vars = Variables()) vars->Of<T>()[setting.variable] = std::move(value);
  else MissingVariable(setting.variable);
}

// Makes an action type known to content; again under the same name is harmless.
template <class T>
void RegisterFsmAction(std::string_view name) {
  auto& registry = serial::TypeRegistry<FsmAction>::Instance();
  if (registry.FindByName(name)) return;
  registry.template Register<T>(name);
}

}  // namespace platform::fsm
