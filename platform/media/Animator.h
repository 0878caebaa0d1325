#pragma once
// An animator: a state machine of named, timed states driven by parameters (see
// AnimatorController.h). Headless it animates nothing; it keeps the current state and its
// normalized time, and reports to the components of its object:
//  - state changes, to every component that implements IAnimatorStateListener: the exit
//    of the state left, then the entry of the new one. A state that was played and
//    replaced before the animator next stepped is not reported.
//  - animation events, to every component's OnEvent(name, argument); all of them hear
//    it, and one warning is logged per event name that no component answered.
// Both go to disabled components too, as messages do, and are sent while the animator
// steps: once a frame, after the frame hooks, in game time or unscaled time.
//
// Normalized time runs from 0 at entry to 1 at the state's end and keeps counting past
// 1 (loops count up, a state that stays holds at its end while the count goes on).
// When the object is deactivated the animator forgets its state and parameters and
// starts again from the default state, unless keepStateOnDisable is set.
// Unknown parameters and states are content errors: logged once, then ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/MediaModule.h"
#include "platform/serial/Fwd.h"

namespace platform {

struct AnimatorStateInfo {
  std::string_view name;
  float length = 0;  // seconds at speed 1
  double normalizedTime = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator;

class IAnimatorStateListener {
 public:
  virtual ~IAnimatorStateListener() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component, private detail::MediaTicked {
 public:
  Animator() = default;
  ~Animator() override;

  float speed = 1;  // 0 pauses; negative counts as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

  static void Describe(serial::Fields<Animator>& f);
  // "controller" goes through SetController: the controller itself, or an asset path.
  static void ReadJson(const serial::Json& in, Animator& a, serial::ReadContext& ctx);
  static void WriteJson(const Animator& a, serial::Json& out, serial::WriteContext& ctx);

  // Replaces the state machine; parameters take their defaults and the default state
  // starts. Content errors in it are logged and the faulty parts left out.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  void SetController(AnimatorController controller);
  const AnimatorController* Controller() const { return _controller.get(); }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // for a trigger: whether it is set
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at a normalized time (0 = its start; playing the current state
  // restarts it). False, with a warning, for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);
  // The same by the state's name hash (StringToHash).
  bool Play(int stateNameHash, float normalizedTime = 0);
  // A stable hash of a state or parameter name, for callers that look names up once.
  static int StringToHash(std::string_view name);
  bool HasState(std::string_view state) const;
  const std::string& CurrentStateName() const;  // empty without a controller
  bool IsInState(std::string_view state) const { return !_controller ? false : CurrentStateName() == state; }
  double NormalizedTime() const { return _norm; }
  AnimatorStateInfo CurrentStateInfo() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Param {
    std::string_view name;  // into the controller
    AnimatorParameterType type;
    float f;
    int i;
    bool b;  // a bool's value, or whether a trigger is set
    const AnimatorParameter* defaults;
  };
  struct Transition {
    AnimatorCondition when;
    int parameter;
    int target;
    float threshold;
  };
  struct State {
    const AnimatorStateDesc* desc = nullptr;  // into the controller
    int next = -1;
    double length = 1;
    double speed = 1;
    bool loop = false;
    uint32_t firstTransition = 0, transitionCount = 0;
    uint32_t firstEvent = 0, eventCount = 0;
  };

  void Advance(float deltaTime, float unscaledDeltaTime) override;
  void Compile();
  void Reset();
  void EnterState(int state, double normalizedTime);
  bool Report();
  bool TakeTransition();
  bool Holds(const Transition& t) const;
  bool FireEventsUpTo(double cycleTime);
  void Notify(bool enter, int state, double normalizedTime);
  void DeliverEvent(const AnimationEvent& event);
  bool Interrupted(uint64_t changeSerial) const;
  int FindState(std::string_view name) const;
  Param* FindParam(std::string_view name, AnimatorParameterType type, const char* operation);
  const Param* FindParam(std::string_view name, AnimatorParameterType type, const char* operation) const;
  void WarnOnce(std::string_view kind, std::string_view name, const std::string& message) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<Param> _params;
  std::vector<State> _states;
  std::vector<Transition> _transitions;  // the any-state ones first
  uint32_t _anyStateCount = 0;
  std::vector<const AnimationEvent*> _events;  // per state, by time

  int _current = -1;
  uint64_t _currentSerial = 0;  // counts entries, so a restart is an exit and an entry
  double _norm = 0;
  uint32_t _eventCursor = 0;  // next event of the current cycle
  int _reported = -1;         // the state whose entry was reported last
  uint64_t _reportedSerial = 0;
  double _exitNorm = 0;
  uint64_t _changeSerial = 0;  // bumped by outside jumps: Play, SetController, a reset
  bool _initialized = false;
  mutable std::vector<std::string> _warned;
};

}  // namespace platform
