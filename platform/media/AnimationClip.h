#pragma once
// An animation clip as code sees it headless: its name and how long it plays. Content
// gives it inline ({"name": "Show", "length": 0.5}) wherever a component names a clip.
#include <string>

#include "platform/serial/Fwd.h"

namespace platform {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds at speed 1
  static void Describe(serial::Fields<AnimationClip>& f);
};

}  // namespace platform
