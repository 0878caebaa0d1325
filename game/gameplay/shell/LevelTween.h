#pragma once
// Small game-time tweens run as routines on the component that needs them, for the few
// moves of the level flow (the start sequence's glide and zoom, the HUD's fades).
#include <functional>

#include "platform/engine/Routine.h"

namespace game {

enum class LevelEase { Linear, OutCubic };

float EvaluateEase(LevelEase ease, float t);

// Calls set with values from `from` to `to` once a frame over `duration` seconds of game
// time, ending exactly on `to`.
platform::Routine TweenFloat(std::function<void(float)> set, float from, float to, float duration,
                             LevelEase ease = LevelEase::OutCubic);

}  // namespace game
