#pragma once
// A visual state machine on a scene object: ordered states, each with ordered actions
// and transitions on named events, and typed variables. Built in code or read from
// content:
//
//   { "type": "StateMachine", "enabled": false, "settings": {
//       "startState": "Intro",
//       "variables": { "objects": { "target": "World/Crate" } },
//       "states": [
//         { "name": "Intro", "transitions": [{ "event": "FINISHED", "to": "Point" }] },
//         { "name": "Point", "actions": [{ "$type": "CenterCameraOnElement",
//                                          "SceneObject": { "variable": "target" }, "Duration": 0.5 }] } ] } }
//
// Nothing runs until Start, which needs the component enabled; disabling or destroying
// the component stops the machine. Start enters a state: its actions' OnEnter in order.
// A state whose actions have all finished (one without actions at once) receives
// FINISHED. An event the active state has no transition for is dropped. Events sent
// while a state is being entered or left are handled after that, in order.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/fsm/FsmAction.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/serial/Serial.h"

namespace platform::fsm {

struct FsmEvents {
  static constexpr const char* FINISHED = "FINISHED";
};

struct FsmTransition {
  std::string event;
  std::string to;  // a state of the same machine
  static void Describe(serial::Fields<FsmTransition>& f) { f("event", &FsmTransition::event)("to", &FsmTransition::to); }
};

class FsmState {
 public:
  std::string name;
  std::vector<std::unique_ptr<FsmAction>> actions;
  std::vector<FsmTransition> transitions;

  static void Describe(serial::Fields<FsmState>& f);

  // Building in code.
  template <class T, class... Args>
  T& AddAction(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    actions.push_back(std::move(owned));
    return ref;
  }
  FsmState& AddTransition(std::string event, std::string to) {
    transitions.push_back({std::move(event), std::move(to)});
    return *this;
  }
  // The transition's target for the event; nullptr when there is none.
  const std::string* TargetOf(std::string_view event) const;
};

class StateMachine : public Component, public di::IInjectable {
 public:
  std::vector<std::unique_ptr<FsmState>> states;  // each state stays where it is while others are added
  std::string startState;  // empty: the first state
  FsmVariables variables;

  static void Describe(serial::Fields<StateMachine>& f);

  // Building in code; the new state is last. States must not be added while running.
  FsmState& AddState(std::string name);
  FsmState* FindState(std::string_view name);

  // Starts at the start state, or at the given one (a state of this machine). Refused,
  // with a warning, while the component is disabled or inactive; restarts when running.
  bool Start();
  bool Start(FsmState& state);
  // Leaves the active state; the machine waits for the next Start.
  void Stop();
  // Leaves the active state and enters the other; nothing when not running.
  void SwitchState(FsmState& state);
  bool SwitchState(std::string_view name);
  void SendEvent(std::string_view event);

  bool IsRunning() const { return _running; }
  FsmState* ActiveState() const { return _active; }
  const std::string& ActiveStateName() const;

  // Injects every action.
  void Inject(di::Container& container) override;

 protected:
  void OnCreated() override { Bind(); }
  void OnDisabled() override { Stop(); }
  void OnDestroyed() override { Stop(); }

 private:
  friend class FsmAction;
  // Points every action at this machine.
  void Bind();
  void Enter(FsmState& state);
  void Leave();
  void ActionFinished();
  void Queue(bool isSwitch, std::string_view name);
  void HandleEvents();

  struct Request {
    bool isSwitch = false;  // else an event
    std::string name;
  };

  FsmState* _active = nullptr;
  bool _running = false;
  bool _busy = false;   // entering, leaving or handling requests
  uint64_t _visit = 0;  // moves on each entering and leaving, so a change from inside an action is seen
  std::vector<Request> _requests;
};

// "StateMachine" for content. Call once at start; again is harmless.
void RegisterFsmComponents();

}  // namespace platform::fsm
