#pragma once
// The description of an animator's state machine, plain data so content can author it:
// parameters with defaults, states with lengths, transitions and events.
//
// The model is deliberately small. A state plays for `length` seconds (times its speed
// and the animator's). A finished state goes to `next`, or loops when `loop` is set, or
// stays (holding its end) when neither is. Conditioned transitions fire at once, without
// exit times or blends: on a trigger (which they consume), on a bool being true or
// false, on an int equal to a value, on a float above or below a value. The controller's
// `anyState` transitions are checked first, from every state but their own target.
#include <memory>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  static void Describe(serial::Fields<AnimatorParameter>& f);
};

enum class AnimatorCondition { Trigger, BoolTrue, BoolFalse, IntEquals, FloatGreater, FloatLess };

struct AnimatorTransition {
  AnimatorCondition when = AnimatorCondition::Trigger;
  std::string parameter;
  std::string to;         // target state
  float threshold = 0;    // IntEquals (rounded), FloatGreater, FloatLess
  static void Describe(serial::Fields<AnimatorTransition>& f);
};

// Delivered to the components of the animator's object through Component::OnEvent.
struct AnimationEvent {
  float normalizedTime = 0;  // 0..1 within the state
  std::string name;
  std::string argument;
  static void Describe(serial::Fields<AnimationEvent>& f);
};

struct AnimatorStateDesc {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  bool loop = false;
  std::string next;  // where a finished, non-looping state goes; empty: it stays
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationEvent> events;
  static void Describe(serial::Fields<AnimatorStateDesc>& f);
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransition> anyState;
  std::string defaultState;  // empty: the first state
  static void Describe(serial::Fields<AnimatorController>& f);
};

}  // namespace platform
