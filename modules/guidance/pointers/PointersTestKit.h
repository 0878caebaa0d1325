#pragma once
// Test helpers of the pointers: the animator controller of a hand, with the parameters
// the pointers set and one idle state.
#include "platform/media/Animator.h"

namespace modules::guidance::testing {

inline platform::AnimatorController HandController() {
  platform::AnimatorController c;
  c.name = "Hand";
  for (const char* name : {"IsVisible", "IsStatic", "IsDynamic"}) {
    platform::AnimatorParameter p;
    p.name = name;
    p.type = platform::AnimatorParameterType::Bool;
    c.parameters.push_back(p);
  }
  platform::AnimatorStateDesc idle;
  idle.name = "Idle";
  c.states.push_back(idle);
  return c;
}

}  // namespace modules::guidance::testing
